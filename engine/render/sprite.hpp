#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace engine {

/// A picture cut from a texture, for the interface and 2D drawing.
class Sprite {
public:
    /// `rect` is x, y, width, height in texture pixels (origin bottom-left); `pivot` is
    /// normalised within the rect (0.5, 0.5 is the centre). A null texture is refused.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const glm::vec4& rect,
                                          const glm::vec2& pivot = glm::vec2(0.5f), float pixelsPerUnit = 100.f);
    /// The whole texture, pivot at the centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);
    /// A sprite of the content image `name` (the front end measures it).
    static std::shared_ptr<Sprite> Named(std::string name);

    std::string name;

    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    const glm::vec4& Rect() const { return _rect; }
    const glm::vec2& Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    /// Size in world units (rect size / pixels per unit).
    glm::vec2 Size() const { return glm::vec2(_rect.z, _rect.w) / _pixelsPerUnit; }

private:
    std::shared_ptr<Texture> _texture;
    glm::vec4 _rect{0.f};
    glm::vec2 _pivot{0.5f};
    float _pixelsPerUnit = 100.f;
};

}  // namespace engine
