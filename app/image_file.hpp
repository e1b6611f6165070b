#pragma once
// Pictures on the CPU: decoding content images (PNG, JPEG, TGA, BMP through
// stb_image) and writing screenshots as PNG. Pixels are RGBA8 with the bottom
// row first, as the engine keeps textures and as OpenGL reads them back.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Content;
}

namespace frontend {

struct ImageData {
    int width = 0;
    int height = 0;
    /// width * height * 4 bytes, bottom row first.
    std::vector<std::uint8_t> rgba;
};

/// Nullopt (logged, naming `name`) when the bytes are not an image stb_image reads.
std::optional<ImageData> DecodeImage(std::string_view bytes, std::string_view name);

/// The content image `name`: `<folder>/<name>` when the name has an extension, else
/// `<folder>/<name>.png`, `.jpg`, `.jpeg`, `.tga` or `.bmp`, for each folder in turn.
/// Nullopt when none exists (not logged: callers decide) or it does not decode (logged).
std::optional<ImageData> LoadContentImage(engine::Content& content, std::string_view name,
                                          const std::vector<std::string>& folders);

/// Writes `image` as a PNG (top row first in the file, as viewers expect). False (logged) on failure.
bool WritePng(const std::filesystem::path& file, const ImageData& image);

/// The PNG at `file`, bottom row first; nullopt when it cannot be read.
std::optional<ImageData> ReadPng(const std::filesystem::path& file);

}  // namespace frontend
