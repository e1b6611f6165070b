/*
 * Decides whether a pointer hits an interface element, in two halves: RayHitsRect intersects a ray
 * with the rect's plane, and PassesFilters asks the canvas groups and clippers above. Both work
 * from mutable caches, the hierarchy one keyed on the UI system's structure version and the matrix
 * on the transform's pose and rect versions. OnEnable registers the graphic and supplies the
 * system that the first cache depends on.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/ui_camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

RectTransform& Graphic::GetRectTransform() const { return *GetGameObject().ReplaceTransform<RectTransform>(); }

void Graphic::Awake() { GetGameObject().ReplaceTransform<RectTransform>(); }

void Graphic::OnEnable() {
    _system = &EnsureUiSystem(GetWorld());
    _system->AddGraphic(*this);
}

void Graphic::OnDisable() {
    if (_system) _system->RemoveGraphic(*this);
}

// Walks from this object to the root, so _groups and _clippers end up nearest first, an order
// PassesFilters relies on. Disabled components are left out until the next refresh. Without a
// system there is no version to compare, and each call walks again.
void Graphic::RefreshHierarchyCache() const {
    const std::uint64_t stamp = _system ? _system->StructureVersion() : 0;
    if (_system && stamp == _hierarchyStamp) return;
    _hierarchyStamp = stamp;
    _canvas = nullptr;
    _groups.clear();
    _clippers.clear();
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        for (const auto& c : t->GetGameObject().Components()) {
            if (c->IsDestroyPending() || !c->IsActiveAndEnabled()) continue;
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
                _groups.push_back(g);
            } else if (auto* clip = dynamic_cast<const UiClipper*>(c.get())) {
                _clippers.push_back(clip);
            } else if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
                if (!_canvas) _canvas = canvas;
                // A canvas that sorts on its own also ends what applies from above.
                if (canvas->OverrideSorting()) stop = true;
            }
        }
        // Stops only after the object's components have all been read, so a group or clipper
        // beside the overriding canvas still applies.
        if (stop) break;
    }
}

Canvas* Graphic::GetCanvas() const {
    RefreshHierarchyCache();
    return _canvas;
}

// The address check limits ReplaceTransform to the first use and to a transform that has since
// been swapped.
const RectTransform& Graphic::FastRect() const {
    if (_rect != &GetGameObject().GetTransform()) _rect = &GetRectTransform();
    return *_rect;
}

bool Graphic::RayHitsRect(const Ray& ray, bool screenSpace, glm::vec3& worldPoint) const {
    const RectTransform& rt = FastRect();
    if (rt.Version() != _poseStamp || rt.RectVersion() != _rectStamp) {
        _worldToLocal = rt.WorldToLocalMatrix();
        _poseStamp = rt.Version();
        _rectStamp = rt.RectVersion();
    }
    // w is 1 for the point and 0 for the direction, so translation moves only the origin.
    const glm::vec4 o = _worldToLocal * glm::vec4(ray.origin, 1.f);
    const glm::vec4 d = _worldToLocal * glm::vec4(ray.direction, 0.f);
    // A ray parallel to the plane never meets it, and dividing by d.z would blow up.
    if (d.z > -1e-12f && d.z < 1e-12f) return false;
    // The rect lies in local z = 0: an origin at z -10 with direction z 2 gives t = 5. The same t
    // is then used on the world ray.
    const float t = -o.z / d.z;
    // Hits behind the origin are rejected only for camera rays; in screen space a graphic may lie
    // on either side of it.
    if (!screenSpace && t < 0.f) return false;
    const glm::vec2 local(o.x + d.x * t, o.y + d.y * t);
    if (!rt.Rect().Contains(local)) return false;
    worldPoint = ray.GetPoint(t);
    return AcceptsHit(local);
}

bool Graphic::PassesFilters(glm::vec2 screenPoint, const Camera* camera) const {
    RefreshHierarchyCache();
    // A group that ignores its parents is still tested itself before the loop ends; only the
    // groups further up are skipped.
    for (const CanvasGroup* g : _groups) {
        if (!g->blocksRaycasts) return false;
        if (g->ignoreParentGroups) break;
    }
    if (!_clippers.empty()) {
        const Ray ray = ui_camera::ScreenPointToRay(camera, screenPoint, UiSystem::ScreenSizeOf(GetWorld()));
        for (const UiClipper* c : _clippers)
            if (!c->Allows(ray, camera == nullptr)) return false;
    }
    return true;
}

bool Graphic::IsHitAt(glm::vec2 screenPoint, const Camera* camera) const {
    const Ray ray = ui_camera::ScreenPointToRay(camera, screenPoint, UiSystem::ScreenSizeOf(GetWorld()));
    glm::vec3 world;
    return RayHitsRect(ray, camera == nullptr, world) && PassesFilters(screenPoint, camera);
}

void Graphic::Describe(TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
