/*
 * Turns world positions into dots on a map rect, and pointer positions back into world points.
 * Each LateUpdate matches the stored pairs of item and dot with the live items, then places, sizes
 * and colours the dots that fall inside the rect. Pointer events are converted with the same scale
 * and centre, so they agree with what is drawn, and a click also searches the dots as the last
 * update left them.
 */
#include "driving/overlay/minimap_renderer.hpp"

#include <algorithm>

#include "driving/overlay/minimap_item.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace game {

engine::RectTransform* MinimapRenderer::Rect() const { return dynamic_cast<engine::RectTransform*>(&GetTransform()); }

float MinimapRenderer::Scale() const {
    const engine::RectTransform* rect = Rect();
    // Zero stands for "no usable scale"; MapToWorld tests for it before it divides.
    if (!rect || viewSize <= 0.0f) return 0.0f;
    // Half the height covers viewSize metres: a rect 160 px high with a viewSize of 40 gives 80 /
    // 40 = 2 px per metre. The width plays no part, so a wider rect shows more ground at the same
    // scale.
    return rect->Rect().height * 0.5f / viewSize;
}

glm::vec3 MinimapRenderer::Centre() const {
    const engine::Transform* t = target.Get();
    return t ? t->Position() : glm::vec3(0.0f);
}

glm::vec2 MinimapRenderer::WorldToMap(glm::vec3 world) const {
    const engine::RectTransform* rect = Rect();
    if (!rect) return glm::vec2(0.0f);
    const glm::vec3 c = Centre();
    // World z becomes map y. With the target at (10, 0, 10) and 2 px per metre, the point (20, 0,
    // 15) lies (20, 10) px from the middle.
    return rect->Rect().Center() + glm::vec2(world.x - c.x, world.z - c.z) * Scale();
}

glm::vec3 MinimapRenderer::MapToWorld(glm::vec2 local) const {
    const engine::RectTransform* rect = Rect();
    const float scale = Scale();
    if (!rect || scale <= 0.0f) return Centre();
    const glm::vec2 d = (local - rect->Rect().Center()) / scale;
    const glm::vec3 c = Centre();
    return {c.x + d.x, 0.0f, c.z + d.y};
}

engine::GameObject* MinimapRenderer::DotOf(const MinimapItem& item) const {
    for (const auto& [i, dot] : _dots) {
        if (i.Get() == &item) {
            engine::GameObject* go = dot.Get();
            return go && go->ActiveSelf() ? go : nullptr;
        }
    }
    return nullptr;
}

void MinimapRenderer::LateUpdate() {
    engine::RectTransform* rect = Rect();
    if (!rect) return;
    // Dots of items that went away go with them.
    std::erase_if(_dots, [&](auto& entry) {
        // This must run before the loop below, which uses each item without testing its handle.
        if (entry.first) return false;
        if (engine::GameObject* go = entry.second.Get()) GetWorld().Destroy(go);
        return true;
    });
    for (auto& [item, dot] : _dots) {
        if (engine::GameObject* go = dot.Get(); go && !item->IsActiveAndEnabled()) go->SetActive(false);
    }
    const engine::UiRect area = rect->Rect();
    for (MinimapItem* item : MinimapItem::Live()) {
        auto it = std::find_if(_dots.begin(), _dots.end(), [&](auto& e) { return e.first.Get() == item; });
        // The pair starts with an empty dot handle, which the next line fills. It stays while the
        // item is switched off, so the same dot is used again later.
        if (it == _dots.end()) it = _dots.insert(_dots.end(), {engine::Handle<MinimapItem>(item), nullptr});
        if (!it->second) it->second = MakeDot(GetWorld(), *rect, "Minimap Dot");
        engine::GameObject* go = it->second.Get();
        const glm::vec2 p = WorldToMap(item->GetTransform().Position());
        // Only the dot's middle is tested, edges included, so a dot on the border can stick out by
        // half its size.
        const bool inside = p.x >= area.XMin() && p.x <= area.XMax() && p.y >= area.YMin() && p.y <= area.YMax();
        go->SetActive(inside);
        if (!inside) continue;
        auto* rt = static_cast<engine::RectTransform*>(&go->GetTransform());
        rt->SetSizeDelta({item->size, item->size});
        // Anchored at the middle of the map rect.
        rt->SetAnchoredPosition(p - area.Center());
        go->GetComponent<engine::Image>()->color = item->color;
    }
}

engine::GameObject* MinimapRenderer::MakeDot(engine::World& world, engine::RectTransform& parent, const char* name) {
    engine::GameObject* go = world.CreateObject(name);
    auto* rt = go->ReplaceTransform<engine::RectTransform>();
    rt->SetParent(&parent, false);
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // Pointer hits must reach the map itself, which finds the item by distance in ItemAt.
    go->AddComponent<engine::Image>()->raycastTarget = false;
    return go;
}

bool MinimapRenderer::ScreenToMap(const engine::PointerEventData& eventData, glm::vec2& local) const {
    const engine::RectTransform* rect = Rect();
    return rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position, nullptr,
                                                                                      local);
}

MinimapItem* MinimapRenderer::ItemAt(glm::vec2 screenPoint) const {
    MinimapItem* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [item, dot] : _dots) {
        const engine::GameObject* go = dot.Get();
        // An item or its dot can go away between two updates, so both handles are tested here.
        if (!item || !go || !go->ActiveInHierarchy() || !item->clickable) continue;
        const auto& rt = static_cast<const engine::RectTransform&>(go->GetTransform());
        glm::vec2 local;
        if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, nullptr, local)) continue;
        // The dot's pivot is its middle, so the length of the local point is the distance from the
        // dot's centre.
        const float d = glm::length(local);
        // Two extra pixels make small dots easier to hit: a size of 10 accepts up to 7 px. Where
        // dots overlap the nearest wins, and on a tie the earlier pair stays.
        if (d <= item->size * 0.5f + 2.0f && (!best || d < bestDistance)) {
            best = item.Get();
            bestDistance = d;
        }
    }
    return best;
}

void MinimapRenderer::OnPointerClick(engine::PointerEventData& eventData) {
    glm::vec2 local;
    if (!ScreenToMap(eventData, local)) return;
    onClick.Raise(MapToWorld(local), ItemAt(eventData.position));
}

void MinimapRenderer::OnPointerDown(engine::PointerEventData& eventData) {
    glm::vec2 local;
    if (ScreenToMap(eventData, local)) onPress.Raise(MapToWorld(local));
}

void MinimapRenderer::OnDrag(engine::PointerEventData& eventData) {
    glm::vec2 local;
    if (ScreenToMap(eventData, local)) onDrag.Raise(MapToWorld(local));
}

}  // namespace game
