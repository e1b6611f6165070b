/*
 * Turns RGBA pixels into GL textures and hands out their names and sizes, keeping them so that a
 * repeated request uploads nothing. A lookup through Get tries the GPU target of a render texture,
 * then pixels held in memory, then a content image by name, and ends at the white texture. Entries
 * keyed by a texture's address also hold a weak pointer to it, because an address can be reused
 * after its texture is freed. The constructor already uploads, so a GL context must be current
 * before a cache is made.
 */
#include "app/texture_cache.hpp"

#include "app/image_file.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/render/texture.hpp"

namespace frontend {

namespace {
const std::vector<std::string> kTextureFolders = {"textures", "sprites"};
}

// Leaves the new texture bound to GL_TEXTURE_2D and the unpack alignment at 1. The modes arrive as
// ints and are cast to the engine's enums; a wrap value outside the switch keeps GL_REPEAT.
GlTexture UploadRgba(const std::uint8_t* rgba, glm::ivec2 size, int filterMode, int wrapMode, bool mipmaps) {
    GlTexture t = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, t.Get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const auto filter = static_cast<engine::FilterMode>(filterMode);
    GLint mag = filter == engine::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Without mipmaps the minifying filter must be a plain one: GL's default expects mip levels,
    // and a texture with level 0 alone would then be incomplete.
    GLint min = mag;
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        if (filter == engine::FilterMode::Trilinear) min = GL_LINEAR_MIPMAP_LINEAR;
        else if (filter == engine::FilterMode::Bilinear) min = GL_LINEAR_MIPMAP_NEAREST;
        else min = GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    GLint wrap = GL_REPEAT;
    switch (static_cast<engine::TextureWrapMode>(wrapMode)) {
        case engine::TextureWrapMode::Clamp: wrap = GL_CLAMP_TO_EDGE; break;
        case engine::TextureWrapMode::Mirror: wrap = GL_MIRRORED_REPEAT; break;
        case engine::TextureWrapMode::Repeat: wrap = GL_REPEAT; break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = UploadRgba(white, {1, 1}, static_cast<int>(engine::FilterMode::Point),
                        static_cast<int>(engine::TextureWrapMode::Repeat), false);
}

GpuTexture TextureCache::ByName(const std::string& name, const std::vector<std::string>& folders,
                                engine::Content& content) {
    if (name.empty()) return {};
    // Folders in another order may find another file of the same name.
    std::string key = name;
    // The name "icon" with folders textures and sprites gives the key "icon|textures|sprites".
    for (const std::string& f : folders) key += "|" + f;
    if (auto it = _named.find(key); it != _named.end()) return {it->second.texture.Get(), it->second.size};
    // The entry goes in before the load, so a failed image is found by later calls too and is
    // neither searched for nor logged again until ClearNamed.
    Named& entry = _named[key];
    auto image = LoadContentImage(content, name, folders);
    if (!image) {
        engine::LogError("Image '{}' was not found in content ({}/...)", name, folders.empty() ? "" : folders.front());
        entry.missing = true;
        return {};
    }
    entry.size = {image->width, image->height};
    entry.texture = UploadRgba(image->rgba.data(), entry.size, static_cast<int>(engine::FilterMode::Trilinear),
                               static_cast<int>(engine::TextureWrapMode::Repeat), true);
    return {entry.texture.Get(), entry.size};
}

GpuTexture TextureCache::Get(const std::shared_ptr<engine::Texture>& texture, engine::Content& content) {
    if (!texture) return White();
    if (auto* rt = dynamic_cast<const engine::RenderTexture*>(texture.get())) {
        if (const GlTarget* t = FindTarget(rt); t && t->Valid()) return {t->ColorTexture(), t->Size()};
        // Not drawn into by a camera here: show its last read-back image, if any.
        if (rt->Pixels().empty()) return White();
    }
    auto* t2d = dynamic_cast<const engine::Texture2D*>(texture.get());
    const bool hasPixels = (t2d && t2d->HasPixels()) ||
                           (!t2d && dynamic_cast<const engine::RenderTexture*>(texture.get()));
    if (!hasPixels) {
        // A texture with no pixels of its own stands for a content image, so its name is the key.
        GpuTexture named = ByName(texture->name, kTextureFolders, content);
        return named.name ? named : White();
    }
    Owned& entry = _owned[texture.get()];
    // An entry made for a freed texture can sit at the address of a new one; comparing the owners
    // catches this even when the versions match.
    const bool stale = entry.source.expired() || entry.source.lock() != texture;
    if (stale || entry.version != texture->Version() || !entry.texture) {
        const std::vector<std::uint8_t>& px =
            t2d ? t2d->Pixels() : static_cast<const engine::RenderTexture*>(texture.get())->Pixels();
        const glm::ivec2 size{texture->Width(), texture->Height()};
        // Four bytes per pixel: 64x32 needs 8192. On a mismatch the entry's source and version
        // stay as they were, so a later call tries again.
        if (px.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4u || size.x <= 0)
            return White();
        entry.source = texture;
        entry.version = texture->Version();
        entry.size = size;
        entry.texture = UploadRgba(px.data(), size, static_cast<int>(texture->filterMode),
                                   static_cast<int>(texture->wrapMode), t2d && t2d->mipChain);
    }
    return {entry.texture.Get(), entry.size};
}

// The pointer leads into the map's entry, which stays in place while others are added, but dies
// when Collect erases it.
GlTarget* TextureCache::TargetFor(const std::shared_ptr<engine::RenderTexture>& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return nullptr;
    Target& entry = _targets[texture.get()];
    if (entry.source.expired() || entry.source.lock() != texture) {
        entry.source = texture;
        // A target left by a freed texture at this address is dropped, not inherited.
        entry.target = GlTarget();
    }
    if (!entry.target.Ensure({texture->Width(), texture->Height()}, true)) return nullptr;
    texture->Create();
    return &entry.target;
}

const GlTarget* TextureCache::FindTarget(const engine::RenderTexture* texture) const {
    auto it = _targets.find(texture);
    if (it == _targets.end() || it->second.source.expired()) return nullptr;
    return &it->second.target;
}

// The weak pointers keep no texture alive, so an expired one means that its last owner is gone.
// Images loaded by name have no owner to watch and stay until ClearNamed.
void TextureCache::Collect() {
    for (auto it = _owned.begin(); it != _owned.end();) {
        if (it->second.source.expired()) it = _owned.erase(it);
        else ++it;
    }
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (it->second.source.expired()) it = _targets.erase(it);
        else ++it;
    }
}

}  // namespace frontend
