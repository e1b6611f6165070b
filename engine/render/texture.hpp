#pragma once
// CPU-side textures. A named texture refers to an image the front end loads
// from content; a texture made at run time (icons, read-backs) carries its
// pixels, always as RGBA8 rows from the bottom row up, whatever its format.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA32, ARGB32, RGB24, Alpha8, RGBAHalf, Depth };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, TextureFormat format) : _width(width), _height(height), _format(format) {}
    virtual ~Texture() = default;
    Texture(const Texture&) = default;
    Texture& operator=(const Texture&) = default;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    /// 0 for a named texture whose image the front end has not measured.
    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    /// Bumped whenever the contents change, so a front end knows to upload again.
    std::uint64_t Version() const { return _version; }

protected:
    void Touch() { ++_version; }
    int _width = 0;
    int _height = 0;
    TextureFormat _format = TextureFormat::RGBA32;
    std::uint64_t _version = 0;
};

class RenderTexture;

class Texture2D : public Texture {
public:
    Texture2D() = default;
    /// Pixels start transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
    /// A reference to the content image `name` (no CPU pixels).
    static std::shared_ptr<Texture2D> Named(std::string name);

    bool mipChain = false;

    /// RGBA8, width * height * 4 bytes, bottom row first; empty for a named texture.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    bool HasPixels() const { return !_pixels.empty(); }
    /// Colour components 0..1; out-of-range coordinates are clamped (none for an empty texture).
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    void SetPixels(std::vector<std::uint8_t> rgba);
    /// Copies the render texture's last image (same size, or the overlapping part).
    void ReadPixels(const RenderTexture& source);
    /// Marks the pixels as final for upload.
    void Apply() { Touch(); }
    /// Resizes, clearing the pixels.
    void Reinitialize(int width, int height);

private:
    std::vector<std::uint8_t> _pixels;
};

/// A target a camera renders into. `Pixels` is the last image a backend wrote
/// for read-back (RGBA8, bottom row first).
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int width, int height, int depthBits = 24, TextureFormat format = TextureFormat::ARGB32);

    int DepthBits() const { return _depthBits; }
    /// Real GPU storage exists (a front end's business); Release drops the image.
    bool IsCreated() const { return _created; }
    void Create() { _created = true; }
    void Release();

    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Backends write the rendered image here; size is checked (a wrong size is refused).
    bool WritePixels(std::vector<std::uint8_t> rgba);
    /// Fills with one colour (components 0..1).
    void Clear(const glm::vec4& color);

private:
    int _depthBits = 24;
    bool _created = false;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace engine
