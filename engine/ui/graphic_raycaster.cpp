/*
 * Turns a pointer position into the graphics hit on one canvas. Raycast builds a single ray,
 * filters the canvas's graphics into _candidates, has SortCandidates put the topmost first and
 * appends one result per survivor to the caller's list. It needs the system pointer that OnEnable
 * stores, and returns without results when that or the canvas is absent. The two priority methods
 * give values for ranking this raycaster against others, with INT_MIN where a ranking does not
 * apply.
 */
#include "engine/ui/graphic_raycaster.hpp"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void GraphicRaycaster::OnEnable() {
    _system = &EnsureUiSystem(GetWorld());
    _system->AddRaycaster(*this);
}

void GraphicRaycaster::OnDisable() {
    if (_system) _system->RemoveRaycaster(*this);
}

// Looks the canvas up afresh on each call; a disabled canvas is passed over and the search goes on
// upward.
Canvas* GraphicRaycaster::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (const auto& c : t->GetGameObject().Components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsActiveAndEnabled()) return canvas;
    return nullptr;
}

Camera* GraphicRaycaster::EventCamera() const {
    Canvas* c = GetCanvas();
    return c ? c->EventCamera() : nullptr;
}

int GraphicRaycaster::SortOrderPriority() const {
    Canvas* c = GetCanvas();
    if (c && !c->EventCamera()) return c->SortingOrder();
    return INT_MIN;
}

// The position of the root canvas in the system's list, so raycasters on canvases under one root
// get equal values.
int GraphicRaycaster::RenderOrderPriority() const {
    Canvas* c = GetCanvas();
    if (!c || c->EventCamera() || !_system) return INT_MIN;
    const auto& all = _system->Canvases();
    const auto it = std::find(all.begin(), all.end(), c->RootCanvas());
    return it == all.end() ? INT_MIN : static_cast<int>(it - all.begin());
}

void GraphicRaycaster::SortCandidates(const Canvas& canvas) {
    if (_candidates.size() < 2) return;
    // Later in the hierarchy draws on top, so it is hit first.
    if (_candidates.size() <= 8) {
        // The comparison is true when a draws after b, which puts the later-drawn graphic in
        // front.
        std::stable_sort(_candidates.begin(), _candidates.end(), [](const Candidate& a, const Candidate& b) {
            return UiSystem::DrawsAfter(a.graphic->GetTransform(), b.graphic->GetTransform());
        });
        return;
    }
    // Many hits: one walk of the canvas in draw order ranks them all.
    std::unordered_map<const Transform*, int> rank;
    // Keys mark the transforms to rank during the walk. Graphics sharing a transform share a rank,
    // and the stable sort keeps their order.
    for (const Candidate& c : _candidates) rank.emplace(&c.graphic->GetTransform(), 0);
    int next = 0;
    std::vector<const Transform*> stack{&canvas.GetTransform()};
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        if (auto it = rank.find(t); it != rank.end()) it->second = next++;
        const auto& children = t->Children();
        // Pushed in reverse so that the first child is popped first, giving parent-before-child
        // order. For a canvas with children A (holding A1) and B, hits on all three rank A 0, A1
        // 1, B 2 and sort to B, A1, A.
        for (auto c = children.rbegin(); c != children.rend(); ++c) stack.push_back(*c);
    }
    for (Candidate& c : _candidates) c.rank = rank[&c.graphic->GetTransform()];
    std::stable_sort(_candidates.begin(), _candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank > b.rank; });
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !_system) return;
    const glm::vec2 screen = _system->ScreenSize();
    const glm::vec2 pos = eventData.position;
    // Points off the screen hit nothing.
    if (pos.x < 0.f || pos.y < 0.f || pos.x > screen.x || pos.y > screen.y) return;
    Camera* cam = canvas->EventCamera();
    const bool screenSpace = cam == nullptr;
    const Ray ray = ui_camera::ScreenPointToRay(cam, pos, screen);
    const glm::vec3 camForward = cam ? cam->GetTransform().Forward() : glm::vec3(0.f, 0.f, 1.f);

    _candidates.clear();
    for (const Graphic* g : _system->GraphicsOf(*canvas)) {
        if (!g->raycastTarget || g->IsDestroyPending()) continue;
        glm::vec3 world;
        if (!g->RayHitsRect(ray, screenSpace, world)) continue;
        if (!g->PassesFilters(pos, cam)) continue;
        // Edge-on graphics go too, since their dot product is 0.
        if (cam && ignoreReversedGraphics && glm::dot(camForward, g->GetTransform().Forward()) <= 0.f) continue;
        // Without a camera every distance is 0, so only draw order separates the hits.
        _candidates.push_back({g, world, cam ? glm::length(world - ray.origin) : 0.f, 0});
    }
    SortCandidates(*canvas);
    const int n = static_cast<int>(_candidates.size());
    for (int i = 0; i < n; ++i) {
        const Candidate& c = _candidates[static_cast<std::size_t>(i)];
        RaycastResult r;
        r.gameObject = &c.graphic->GetGameObject();
        r.module = this;
        r.distance = c.distance;
        // Counts through the shared list: with three results already there, this canvas starts at
        // 3.
        r.index = static_cast<int>(results.size());
        // Higher is nearer the top: three hits get 2, 1, 0.
        r.depth = n - 1 - i;
        r.sortingOrder = canvas->SortingOrder();
        r.worldPosition = c.world;
        r.worldNormal = -c.graphic->GetTransform().Forward();
        r.screenPosition = pos;
        results.push_back(r);
    }
}

}  // namespace engine
