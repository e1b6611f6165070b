/*
 * Draws a straight dotted line on the minimap from its middle towards a destination. Starting a
 * route only sets a flag; LateUpdate does the drawing and works the line out anew each frame, so
 * it follows both the map's target and the destination. Dots are kept in a pool and hidden when
 * not needed. While enabled, the component also takes route requests from the tutorial hook.
 */
#include "driving/overlay/minimap_routes.hpp"

#include <algorithm>

#include "driving/overlay/minimap_renderer.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {
namespace {
// A route longer than this many dots is drawn up to the map's edge only.
constexpr int kMaxDots = 200;
}  // namespace

void MinimapRoutes::Describe(engine::TypeBuilder<MinimapRoutes>& t) {
    t.Field("minimap", &MinimapRoutes::minimap);
    t.Field("destination", &MinimapRoutes::destination);
    t.Field("color", &MinimapRoutes::color);
    t.Field("spacing", &MinimapRoutes::spacing);
    t.Field("dotSize", &MinimapRoutes::dotSize);
}

MinimapRenderer* MinimapRoutes::Map() const {
    if (MinimapRenderer* m = minimap.Get()) return m;
    return GetGameObject().GetComponent<MinimapRenderer>();
}

void MinimapRoutes::StartRoute() { _shown = true; }

void MinimapRoutes::OnEnable() { TutorialHooks::Route().Add(this, &MinimapRoutes::OnTutorialRoute); }

void MinimapRoutes::OnDisable() { TutorialHooks::Route().Remove(this, &MinimapRoutes::OnTutorialRoute); }

void MinimapRoutes::OnTutorialRoute(const TutorialRouteRequest& request) {
    // Every enabled display hears each request, so one that names another object must be ignored.
    if (request.routeDisplay != &GetGameObject()) return;
    // A request without a destination means stop; the old destination stays in the field.
    if (!request.destination) {
        StopRoute();
        return;
    }
    destination = request.destination;
    StartRoute();
}

void MinimapRoutes::StopRoute() {
    _shown = false;
    HideDots();
}

void MinimapRoutes::HideDots() {
    for (auto& d : _dots)
        if (engine::GameObject* go = d.Get()) go->SetActive(false);
    _visible = 0;
}

void MinimapRoutes::LateUpdate() {
    MinimapRenderer* map = Map();
    const engine::Transform* to = destination.Get();
    // The shown flag is left alone here, so the line returns by itself once the map and
    // destination are there again. A spacing of zero would put every dot on the middle.
    if (!_shown || !map || !to || spacing <= 0.0f) {
        HideDots();
        return;
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(&map->GetTransform());
    if (!rect) return;
    const engine::UiRect area = rect->Rect();
    const glm::vec2 from = area.Center();
    const glm::vec2 end = map->WorldToMap(to->Position());
    const float length = glm::length(end - from);
    // A destination almost at the middle has no direction, and dividing by its length could divide
    // by zero.
    const glm::vec2 dir = length > 1e-4f ? (end - from) / length : glm::vec2(0.0f);
    int count = 0;
    // The first dot is one spacing out, so none covers the middle. With 8 px spacing and the edge
    // 80 px away, s runs from 8 to 80 and gives 10 dots.
    for (float s = spacing; s <= length && count < kMaxDots; s += spacing) {
        const glm::vec2 p = from + dir * s;
        // The line starts at the rect's middle, so once it has left the rect it can't come back
        // in, and the loop can end.
        if (p.x < area.XMin() || p.x > area.XMax() || p.y < area.YMin() || p.y > area.YMax()) break;
        // Grows the pool by one, or refills a slot whose object is gone.
        if (count >= static_cast<int>(_dots.size()) || !_dots[static_cast<std::size_t>(count)]) {
            engine::GameObject* go = MinimapRenderer::MakeDot(GetWorld(), *rect, "Route Dot");
            if (count >= static_cast<int>(_dots.size())) _dots.emplace_back(go);
            else _dots[static_cast<std::size_t>(count)] = go;
        }
        engine::GameObject* go = _dots[static_cast<std::size_t>(count)].Get();
        go->SetActive(true);
        auto* rt = static_cast<engine::RectTransform*>(&go->GetTransform());
        rt->SetSizeDelta({dotSize, dotSize});
        rt->SetAnchoredPosition(p - area.Center());
        go->GetComponent<engine::Image>()->color = color;
        ++count;
    }
    // Dots left over from a longer line are hidden, not destroyed, for use in a later frame.
    for (std::size_t i = static_cast<std::size_t>(count); i < _dots.size(); ++i)
        if (engine::GameObject* go = _dots[i].Get()) go->SetActive(false);
    _visible = count;
}

}  // namespace game
