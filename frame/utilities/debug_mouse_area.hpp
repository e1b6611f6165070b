#pragma once
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Debug overlay: a rectangle of 2 x halfWidth by 2 x halfHeight pixels centred
/// on the screen, recomputed every frame.
class DebugMouseArea final : public engine::Component {
public:
    float halfWidth = 300.f;
    float halfHeight = 150.f;
    float centerX = 0.f;
    float centerY = 0.f;

    void LateUpdate() override;
    /// x, y of the lower-left corner, then width and height, in pixels.
    glm::vec4 GetRect() const;

    static void Describe(engine::TypeBuilder<DebugMouseArea>& t) {
        t.Field("halfWidth", &DebugMouseArea::halfWidth);
        t.Field("halfHeight", &DebugMouseArea::halfHeight);
    }
};

}  // namespace game
