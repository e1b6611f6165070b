/*
 * Shows a translucent outlined rectangle at the screen centre on a separate canvas. Awake builds
 * the canvas, the fill and its four edges; LateUpdate repeats the placement, so changes of screen
 * size or half sizes show up. The overlay is not a child of this object, so enabling, disabling
 * and destroying are passed on to it explicitly, through handles that are checked before use.
 */
#include "frame/utilities/debug_mouse_area.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {
namespace {

// Above every canvas a scene sets up.
constexpr int kOverlaySortingOrder = 30000;

engine::RectTransform* MakeRect(engine::World& world, const std::string& name, engine::Transform& parent,
                                glm::vec4 color) {
    engine::GameObject* go = world.CreateObject(name, parent.GetGameObject().GetScene());
    auto* rect = go->ReplaceTransform<engine::RectTransform>();
    rect->SetParent(&parent, false);
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    // A debug aid must not take the clicks it is meant to show.
    image->raycastTarget = false;
    return rect;
}

/// One side of the outline, stretched along the edge from `anchorMin` to `anchorMax`.
void MakeEdge(engine::World& world, engine::RectTransform& area, const char* name, glm::vec2 anchorMin,
              glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size) {
    engine::RectTransform* edge = MakeRect(world, name, area, DebugMouseArea::kOutlineColor);
    edge->SetAnchorMin(anchorMin);
    edge->SetAnchorMax(anchorMax);
    edge->SetPivot(pivot);
    edge->SetAnchoredPosition({0.f, 0.f});
    // The size adds to the anchored span, so 0 on the stretched axis means the full side and the
    // other axis holds the thickness.
    edge->SetSizeDelta(size);
}

}  // namespace

void DebugMouseArea::Awake() {
    engine::World& world = GetWorld();
    // A root overlay canvas of its own: screen pixels, whatever canvas this object sits under.
    engine::GameObject* overlay = world.CreateObject("DebugMouseArea Overlay", GetGameObject().GetScene());
    auto* canvas = overlay->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(kOverlaySortingOrder);
    _overlay = overlay;

    engine::RectTransform* area = MakeRect(world, "Area", overlay->GetTransform(), kFillColor);
    // Anchors and pivot all sit at the lower-left corner, so Place can pass on the numbers from
    // GetRect unchanged.
    area->SetAnchorMin({0.f, 0.f});
    area->SetAnchorMax({0.f, 0.f});
    area->SetPivot({0.f, 0.f});
    _area = area;
    const float w = kOutlineWidth;
    // Each pivot lies on the edge's own side of the area, so the thickness grows inwards: the left
    // strip covers x from 0 to 2.
    MakeEdge(world, *area, "Left", {0.f, 0.f}, {0.f, 1.f}, {0.f, 0.5f}, {w, 0.f});
    MakeEdge(world, *area, "Right", {1.f, 0.f}, {1.f, 1.f}, {1.f, 0.5f}, {w, 0.f});
    MakeEdge(world, *area, "Bottom", {0.f, 0.f}, {1.f, 0.f}, {0.5f, 0.f}, {0.f, w});
    MakeEdge(world, *area, "Top", {0.f, 1.f}, {1.f, 1.f}, {0.5f, 1.f}, {0.f, w});
    Place();
}

void DebugMouseArea::OnEnable() {
    if (engine::GameObject* overlay = _overlay.Get()) overlay->SetActive(true);
}

void DebugMouseArea::OnDisable() {
    if (engine::GameObject* overlay = _overlay.Get()) overlay->SetActive(false);
}

// The overlay is a root object and would outlive this one without this call.
void DebugMouseArea::OnDestroy() {
    if (engine::GameObject* overlay = _overlay.Get()) GetWorld().Destroy(overlay);
}

void DebugMouseArea::LateUpdate() { Place(); }

engine::RectTransform* DebugMouseArea::Area() const { return _area.Get(); }

void DebugMouseArea::Place() {
    const glm::ivec2 screen = GetWorld().Input().ScreenSize();
    centerX = screen.x / 2.f;
    centerY = screen.y / 2.f;
    if (engine::RectTransform* area = _area.Get()) {
        // Must follow the centre update above, because GetRect reads both centre fields.
        const glm::vec4 rect = GetRect();
        area->SetAnchoredPosition({rect.x, rect.y});
        area->SetSizeDelta({rect.z, rect.w});
    }
}

// On a 1920 x 1080 screen the default half sizes give 660, 390, 600, 300.
glm::vec4 DebugMouseArea::GetRect() const {
    return {centerX - halfWidth, centerY - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

}  // namespace game
