#pragma once
// The corner minimap: a top-down view of the ground around a target (the
// player or his car), `viewSize` metres from the middle to the top edge,
// north (+z) up. It sits on a RectTransform of a canvas and draws each enabled
// MinimapItem as a dot inside its rect. A click reports the world point under
// it and the item whose dot it hit (none when it hit no dot); a drag reports
// the world point under the pointer.
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class MinimapItem;

class MinimapRenderer final : public engine::Component,
                              public engine::IPointerClickHandler,
                              public engine::IPointerDownHandler,
                              public engine::IDragHandler {
public:
    /// The middle of the map; the world origin when none.
    engine::Handle<engine::Transform> target;
    /// Metres from the middle to the top edge (the map camera's orthographic size).
    float viewSize = 40.0f;

    /// (world point, item or null).
    engine::Event<glm::vec3, MinimapItem*> onClick;
    /// A press on the map: (world point).
    engine::Event<glm::vec3> onPress;
    /// (world point under the pointer).
    engine::Event<glm::vec3> onDrag;

    /// The map point (the rect's local space, pivot at the origin) of a world point, and back
    /// (on the ground plane y = 0).
    glm::vec2 WorldToMap(glm::vec3 world) const;
    glm::vec3 MapToWorld(glm::vec2 local) const;
    /// The dot drawn for an item; null while it has none (disabled, or outside the map).
    engine::GameObject* DotOf(const MinimapItem& item) const;
    /// The item whose dot lies under the screen point, if any.
    MinimapItem* ItemAt(glm::vec2 screenPoint) const;

    /// A plain dot (an Image that takes no clicks) anchored at the middle of `parent`.
    static engine::GameObject* MakeDot(engine::World& world, engine::RectTransform& parent, const char* name);

    void LateUpdate() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<MinimapRenderer>& t) {
        t.Field("target", &MinimapRenderer::target);
        t.Field("viewSize", &MinimapRenderer::viewSize);
    }

private:
    engine::RectTransform* Rect() const;
    /// Pixels per metre on the map.
    float Scale() const;
    bool ScreenToMap(const engine::PointerEventData& eventData, glm::vec2& local) const;
    glm::vec3 Centre() const;

    std::vector<std::pair<engine::Handle<MinimapItem>, engine::Handle<engine::GameObject>>> _dots;
};

}  // namespace game
