/*
 * Builds sprites, either cut from a texture after checking the rect or named after a content image
 * whose size may not be known yet. Refused input is logged and gives null, so callers of Create
 * and FromTexture must check the result.
 */
#include "engine/render/sprite.hpp"

#include "engine/base/log.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const glm::vec4& rect, const glm::vec2& pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        LogError("Sprite.Create: the texture is missing");
        return nullptr;
    }
    // Size divides by this value, so zero must not get through.
    if (pixelsPerUnit <= 0.f) {
        LogError("Sprite.Create: pixels per unit must be above 0 (got {})", pixelsPerUnit);
        return nullptr;
    }
    // A texture with no size yet cannot be checked against, so its rect is accepted as given.
    const bool measured = texture->Width() > 0 && texture->Height() > 0;
    // The small tolerance absorbs float rounding. On a 256 pixel wide texture, x 128 with width
    // 128 ends at 256 and passes; width 129 ends at 257 and is refused.
    if (measured && (rect.x < 0 || rect.y < 0 || rect.x + rect.z > static_cast<float>(texture->Width()) + 1e-3f ||
                     rect.y + rect.w > static_cast<float>(texture->Height()) + 1e-3f)) {
        LogError("Sprite.Create: the rect ({}, {}, {}, {}) leaves texture '{}' ({}x{})", rect.x, rect.y, rect.z, rect.w,
                 texture->name, texture->Width(), texture->Height());
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name = texture->name;
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_pixelsPerUnit = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    if (!texture) {
        LogError("Sprite.Create: the texture is missing");
        return nullptr;
    }
    // Read before the texture is moved into Create.
    const glm::vec4 rect(0.f, 0.f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), rect);
}

std::shared_ptr<Sprite> Sprite::Named(std::string spriteName) {
    auto s = std::make_shared<Sprite>();
    // Copied first, because the next line moves the string away. The rect stays zero, so Size is
    // zero until the image is measured.
    s->name = spriteName;
    s->_texture = Texture2D::Named(std::move(spriteName));
    return s;
}

}  // namespace engine
