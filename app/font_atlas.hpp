#pragma once
// Glyphs for the interface: TrueType fonts through stb_truetype, rasterised on
// demand at the pixel size they are drawn at into one shared 8-bit atlas.
// The default font is DejaVu Sans (Latin, Cyrillic, Greek and more); a label
// naming a font uses content/fonts/<name>.ttf when it exists.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Content;
}

namespace frontend {

class Font {
public:
    /// Null (logged) when the bytes are not a font.
    static std::unique_ptr<Font> FromBytes(std::string bytes, std::string name);
    static std::unique_ptr<Font> FromFile(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    bool HasGlyph(char32_t c) const;
    /// Pixels per font unit for text `pixelHeight` pixels from the highest ascender to the lowest descender.
    float Scale(float pixelHeight) const;
    /// In font units: ascent (positive), descent (negative), line gap.
    int Ascent() const { return _ascent; }
    int Descent() const { return _descent; }
    int LineGap() const { return _lineGap; }
    /// Font units.
    int Advance(char32_t c) const;
    int Kerning(char32_t a, char32_t b) const;

private:
    friend class FontAtlas;
    Font() = default;
    struct Info;
    std::unique_ptr<Info> _info;
    std::string _bytes;
    std::string _name;
    int _ascent = 0;
    int _descent = 0;
    int _lineGap = 0;
};

struct Glyph {
    /// Atlas texture coordinates (0..1, v up).
    glm::vec2 uvMin{0.f};
    glm::vec2 uvMax{0.f};
    /// Bitmap box relative to the pen on the baseline, in pixels, y up.
    glm::vec2 boxMin{0.f};
    glm::vec2 boxMax{0.f};
    bool empty = true;
};

class FontAtlas {
public:
    explicit FontAtlas(int size = 2048);

    /// The glyph at `pixelHeight` pixels (rasterised now if new). When the atlas is full it
    /// starts over (Generation() changes) and the glyph goes into the fresh one.
    const Glyph& Get(const Font& font, char32_t c, int pixelHeight);

    int Size() const { return _size; }
    /// One byte of coverage per texel, bottom row first.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Bumped whenever pixels change, so the GPU copy knows to update.
    std::uint64_t Version() const { return _version; }
    std::uint64_t Generation() const { return _generation; }
    int GlyphCount() const { return static_cast<int>(_glyphs.size()); }

private:
    void Reset();
    int _size;
    std::vector<std::uint8_t> _pixels;
    std::map<std::tuple<const Font*, char32_t, int>, Glyph> _glyphs;
    int _penX = 1;
    int _penY = 1;
    int _rowHeight = 0;
    std::uint64_t _version = 1;
    std::uint64_t _generation = 1;
};

/// Fonts by name and style, loaded once: content/fonts/<name>.ttf (or the name as a
/// system font file), else DejaVu Sans in the style asked for.
class FontLibrary {
public:
    enum Style { kRegular = 0, kBold = 1, kItalic = 2, kBoldItalic = 3 };
    /// Null only when no font at all can be found (logged once).
    const Font* Get(engine::Content& content, const std::string& name, int style);
    /// The fallback for code points the chosen font lacks (the regular default font).
    const Font* Fallback(engine::Content& content) { return Get(content, "", kRegular); }

private:
    std::map<std::pair<std::string, int>, std::unique_ptr<Font>> _fonts;
    bool _reportedMissing = false;
};

/// Where the default fonts live; GARAGE_FONT_DIR overrides it.
std::filesystem::path DefaultFontDir();

}  // namespace frontend
