/*
 * Loads TrueType fonts and packs the glyphs drawn from them into one square 8-bit image.
 * FontLibrary finds and keeps a Font for a name and style, and FontAtlas rasterises a glyph of
 * such a font on the first request, then answers from its map. Glyphs fill rows from the bottom
 * left, and when no room is left the whole atlas is wiped and filled again. A reference from
 * FontAtlas::Get and its texture coordinates therefore hold only until the generation changes, and
 * a caller that gathers glyphs has to watch for that.
 */
#include "app/font_atlas.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdlib>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/save/atomic_file.hpp"

namespace frontend {

struct Font::Info {
    stbtt_fontinfo info{};
};

// Defined here because destroying the unique_ptr needs the full Info type, which the header only
// declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromBytes(std::string bytes, std::string name) {
    std::unique_ptr<Font> f(new Font());
    f->_bytes = std::move(bytes);
    f->_name = std::move(name);
    f->_info = std::make_unique<Info>();
    // stb_truetype keeps this pointer instead of copying the font, so it is taken after the bytes
    // have moved into the Font, and _bytes must stay unchanged for as long as the Font is used.
    const auto* data = reinterpret_cast<const unsigned char*>(f->_bytes.data());
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (f->_bytes.size() < 12 || offset < 0 || !stbtt_InitFont(&f->_info->info, data, offset)) {
        engine::LogError("Font '{}' could not be read", f->_name);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->_info->info, &f->_ascent, &f->_descent, &f->_lineGap);
    return f;
}

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file) {
    auto bytes = engine::ReadFile(file);
    if (!bytes) return nullptr;
    return FromBytes(std::move(*bytes), file.filename().string());
}

bool Font::HasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(&_info->info, static_cast<int>(c)) != 0; }

float Font::Scale(float pixelHeight) const { return stbtt_ScaleForPixelHeight(&_info->info, pixelHeight); }

int Font::Advance(char32_t c) const {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_info->info, static_cast<int>(c), &advance, &bearing);
    return advance;
}

int Font::Kerning(char32_t a, char32_t b) const {
    return stbtt_GetCodepointKernAdvance(&_info->info, static_cast<int>(a), static_cast<int>(b));
}

FontAtlas::FontAtlas(int size) : _size(size), _pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0) {}

void FontAtlas::Reset() {
    std::fill(_pixels.begin(), _pixels.end(), std::uint8_t{0});
    _glyphs.clear();
    _penX = _penY = 1;
    _rowHeight = 0;
    ++_version;
    ++_generation;
}

const Glyph& FontAtlas::Get(const Font& font, char32_t c, int pixelHeight) {
    const auto key = std::make_tuple(&font, c, pixelHeight);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const stbtt_fontinfo* info = &font._info->info;
    const float scale = font.Scale(static_cast<float>(pixelHeight));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without ink, such as a space, is cached as empty, and so is one too large for the
    // atlas with its border. Neither changes a pixel, so the version stays as it is.
    if (w <= 0 || h <= 0) return _glyphs.emplace(key, g).first->second;
    if (w + 2 > _size || h + 2 > _size) return _glyphs.emplace(key, g).first->second;

    // With size 512 and a glyph 20 wide, a pen at 490 still fits (511), while a pen at 492 gives
    // 513 and starts a new row above the tallest glyph of this one.
    if (_penX + w + 1 > _size) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (_penY + h + 1 > _size) {
        engine::LogInfo("Font atlas is full ({} glyphs); starting it over", _glyphs.size());
        Reset();
    }
    // stb writes rows top down; the atlas keeps them bottom up like every texture here.
    std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    stbtt_MakeCodepointBitmap(info, bitmap.data(), w, h, w, scale, scale, static_cast<int>(c));
    for (int row = 0; row < h; ++row) {
        // For a glyph 3 rows high with _penY at 1, stb's top row 0 goes to atlas row 3 and its
        // last row to atlas row 1.
        const int atlasRow = _penY + (h - 1 - row);
        std::copy_n(bitmap.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w),
                    static_cast<std::size_t>(w),
                    _pixels.data() + static_cast<std::size_t>(atlasRow) * static_cast<std::size_t>(_size) +
                        static_cast<std::size_t>(_penX));
    }
    const float s = static_cast<float>(_size);
    g.uvMin = {static_cast<float>(_penX) / s, static_cast<float>(_penY) / s};
    g.uvMax = {static_cast<float>(_penX + w) / s, static_cast<float>(_penY + h) / s};
    // stb's box has y growing downwards from the baseline.
    g.boxMin = {static_cast<float>(x0), static_cast<float>(-y1)};
    g.boxMax = {static_cast<float>(x1), static_cast<float>(-y0)};
    g.empty = false;
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    ++_version;
    return _glyphs.emplace(key, g).first->second;
}

std::filesystem::path DefaultFontDir() {
    if (const char* env = std::getenv("GARAGE_FONT_DIR"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu";
}

const Font* FontLibrary::Get(engine::Content& content, const std::string& name, int style) {
    style = std::clamp(style, 0, 3);
    const auto key = std::make_pair(name, style);
    if (auto it = _fonts.find(key); it != _fonts.end()) {
        // A null entry records an earlier failed load, so the files are not searched and the
        // warning is not logged again. A named font then gives way to the default font in the same
        // style.
        if (it->second) return it->second.get();
        return name.empty() ? nullptr : Get(content, "", style);
    }
    std::unique_ptr<Font> font;
    if (!name.empty()) {
        static const char* const kStyleSuffix[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
        for (const std::string& path : {"fonts/" + name + kStyleSuffix[style] + ".ttf", "fonts/" + name + ".ttf"}) {
            if (auto bytes = content.ReadText(path)) {
                font = Font::FromBytes(std::move(*bytes), path);
                if (font) break;
            }
        }
        if (!font) engine::LogWarning("Font '{}' is not in content/fonts; labels use DejaVu Sans", name);
    } else {
        static const char* const kDefault[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                               "DejaVuSans-BoldOblique.ttf"};
        font = Font::FromFile(DefaultFontDir() / kDefault[style]);
        if (!font && style != kRegular) font = Font::FromFile(DefaultFontDir() / kDefault[kRegular]);
        if (!font && !_reportedMissing) {
            engine::LogError("No interface font: {} is missing (install fonts-dejavu-core)",
                             (DefaultFontDir() / kDefault[kRegular]).string());
            _reportedMissing = true;
        }
    }
    const Font* raw = font.get();
    // Stored even when null, to remember the failure. The raw pointer stays valid because the map
    // owns the Font and no entry is erased here.
    _fonts[key] = std::move(font);
    if (!raw && !name.empty()) return Get(content, "", style);
    return raw;
}

}  // namespace frontend
