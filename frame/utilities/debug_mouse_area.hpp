#pragma once
#include <glm/vec4.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

/// Debug overlay: a red rectangle (alpha 0.2) with an outline, 2 x halfWidth by
/// 2 x halfHeight pixels centred on the screen, recomputed every frame. It is
/// drawn by an overlay canvas of its own, on top of every other interface, and
/// takes no pointer input.
class DebugMouseArea final : public engine::Component {
public:
    static constexpr glm::vec4 kFillColor{1.f, 0.f, 0.f, 0.2f};
    static constexpr glm::vec4 kOutlineColor{1.f, 0.f, 0.f, 1.f};
    /// Outline thickness in pixels.
    static constexpr float kOutlineWidth = 2.f;

    float halfWidth = 300.f;
    float halfHeight = 150.f;
    float centerX = 0.f;
    float centerY = 0.f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    /// x, y of the lower-left corner, then width and height, in pixels.
    glm::vec4 GetRect() const;
    /// The rectangle's interface object (its fill image is on it, the outline below it); null before Awake.
    engine::RectTransform* Area() const;

    static void Describe(engine::TypeBuilder<DebugMouseArea>& t) {
        t.Field("halfWidth", &DebugMouseArea::halfWidth);
        t.Field("halfHeight", &DebugMouseArea::halfHeight);
    }

private:
    void Place();

    engine::Handle<engine::GameObject> _overlay;
    engine::Handle<engine::RectTransform> _area;
};

}  // namespace game
