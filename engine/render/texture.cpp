/*
 * Keeps images in main memory at four bytes per pixel and counts their changes. Both classes size
 * their buffers through PixelBytes, so an invalid size gives an empty buffer rather than a huge
 * one, and methods that take a whole image refuse one whose byte count differs. Replacing, copying
 * into or clearing a buffer bumps the version through Touch. SetPixel does not, so a run of
 * SetPixel calls has to end with Apply.
 */
#include "engine/render/texture.hpp"

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine {

namespace {
// Adding 0.5 before the cast rounds to the nearest byte instead of down: 0.5 becomes 127.5, then
// 128. Clamping first keeps the result within 0 to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
std::size_t PixelBytes(int w, int h) {
    // Both sides are widened before multiplying, so a large size does not overflow int.
    return w > 0 && h > 0 ? static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u : 0u;
}
}  // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mips)
    : Texture(std::max(width, 0), std::max(height, 0), format), mipChain(mips), _pixels(PixelBytes(width, height), 0) {
    if (width <= 0 || height <= 0) LogError("Texture2D: size {}x{} is not valid", width, height);
}

std::shared_ptr<Texture2D> Texture2D::Named(std::string textureName) {
    auto t = std::make_shared<Texture2D>();
    t->name = std::move(textureName);
    return t;
}

// Rows follow one another without padding: at width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4
// = 36. The empty check comes first because clamping to _width - 1 needs a width of at least 1.
glm::vec4 Texture2D::GetPixel(int x, int y) const {
    if (_pixels.empty()) return glm::vec4(0.f);
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4u;
    return glm::vec4(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]) / 255.f;
}

// Unlike GetPixel, coordinates outside the image are ignored rather than clamped, so drawing past
// an edge does not smear onto the border.
void Texture2D::SetPixel(int x, int y, const glm::vec4& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)) * 4u;
    _pixels[i] = ToByte(c.r);
    _pixels[i + 1] = ToByte(c.g);
    _pixels[i + 2] = ToByte(c.b);
    _pixels[i + 3] = ToByte(c.a);
}

void Texture2D::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != PixelBytes(_width, _height)) {
        LogError("Texture2D '{}': {} bytes given for {}x{} pixels", name, rgba.size(), _width, _height);
        return;
    }
    _pixels = std::move(rgba);
    Touch();
}

void Texture2D::ReadPixels(const RenderTexture& source) {
    const auto& src = source.Pixels();
    if (src.empty() || _pixels.empty()) return;
    const int w = std::min(_width, source.Width());
    const int h = std::min(_height, source.Height());
    for (int y = 0; y < h; ++y) {
        // The two images may differ in width, so each row gets its own offsets. From a source 8
        // wide into a texture 4 wide, row 1 is read at byte 32 and written at byte 16, 16 bytes
        // long. Pixels outside the overlap keep their old values.
        const auto from = static_cast<std::size_t>(y) * static_cast<std::size_t>(source.Width()) * 4u;
        const auto to = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) * 4u;
        std::copy_n(src.begin() + static_cast<std::ptrdiff_t>(from), static_cast<std::size_t>(w) * 4u,
                    _pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
    Touch();
}

void Texture2D::Reinitialize(int width, int height) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _pixels.assign(PixelBytes(_width, _height), 0);
    Touch();
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(std::max(width, 0), std::max(height, 0), format), _depthBits(depthBits) {
    if (width <= 0 || height <= 0) LogError("RenderTexture: size {}x{} is not valid", width, height);
}

void RenderTexture::Release() {
    _created = false;
    _pixels.clear();
    Touch();
}

bool RenderTexture::WritePixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != PixelBytes(_width, _height)) {
        LogError("RenderTexture '{}': {} bytes written for {}x{} pixels", name, rgba.size(), _width, _height);
        return false;
    }
    _pixels = std::move(rgba);
    _created = true;
    Touch();
    return true;
}

void RenderTexture::Clear(const glm::vec4& c) {
    // Release empties the buffer but keeps the size, so it is allocated again here before filling.
    _pixels.resize(PixelBytes(_width, _height));
    for (std::size_t i = 0; i + 3 < _pixels.size(); i += 4) {
        _pixels[i] = ToByte(c.r);
        _pixels[i + 1] = ToByte(c.g);
        _pixels[i + 2] = ToByte(c.b);
        _pixels[i + 3] = ToByte(c.a);
    }
    _created = true;
    Touch();
}

}  // namespace engine
