/*
 * Turns encoded image bytes into RGBA8 pixels and back, swapping between top-first rows in files
 * and bottom-first rows in memory. LoadContentImage and ReadPng only find the bytes and hand them
 * to DecodeImage, which flips the rows after decoding. WritePng flips a copy and encodes it in
 * memory before calling the file writer, so a failed encode leaves the destination untouched.
 */
#include "app/image_file.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/save/atomic_file.hpp"

namespace frontend {

namespace {

// Swaps rows in place from both ends: with height 5, rows 0 and 4 and rows 1 and 3 change places
// and row 2 stays. The buffer must hold width * height * 4 bytes.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

void AppendToString(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::optional<ImageData> DecodeImage(std::string_view bytes, std::string_view name) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand each pixel to RGBA whatever the file holds, so the copy below
    // can count four bytes per pixel.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        engine::LogError("Image '{}' could not be decoded: {}", name, stbi_failure_reason());
        return std::nullopt;
    }
    ImageData out;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    FlipRows(out.rgba, w, h);
    return out;
}

std::optional<ImageData> LoadContentImage(engine::Content& content, std::string_view name,
                                          const std::vector<std::string>& folders) {
    static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".tga", ".bmp"};
    if (name.empty()) return std::nullopt;
    // A name such as rock.v2 counts as having an extension: it is tried as it stands, then as
    // rock.v2.png and so on.
    const bool hasExtension = std::filesystem::path(std::string(name)).has_extension();
    for (const std::string& folder : folders) {
        const std::string base = folder + "/" + std::string(name);
        if (hasExtension && content.Exists(base)) {
            // The first file that can be read settles the search: if it does not decode, later
            // extensions and folders are not tried.
            if (auto bytes = content.ReadText(base)) return DecodeImage(*bytes, base);
        }
        for (const char* ext : kExtensions) {
            const std::string path = base + ext;
            if (!content.Exists(path)) continue;
            if (auto bytes = content.ReadText(path)) return DecodeImage(*bytes, path);
        }
    }
    return std::nullopt;
}

bool WritePng(const std::filesystem::path& file, const ImageData& image) {
    // stb reads width * height * 4 bytes without knowing the buffer's length, so a mismatch has to
    // stop here.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        engine::LogError("Screenshot {}: the image is empty or the wrong size", file.string());
        return false;
    }
    std::vector<std::uint8_t> topFirst = image.rgba;
    FlipRows(topFirst, image.width, image.height);
    std::string encoded;
    if (!stbi_write_png_to_func(AppendToString, &encoded, image.width, image.height, 4, topFirst.data(),
                                image.width * 4)) {
        engine::LogError("Screenshot {}: PNG encoding failed", file.string());
        return false;
    }
    return engine::WriteFileAtomic(file, encoded);
}

std::optional<ImageData> ReadPng(const std::filesystem::path& file) {
    auto bytes = engine::ReadFile(file);
    if (!bytes) return std::nullopt;
    return DecodeImage(*bytes, file.string());
}

}  // namespace frontend
