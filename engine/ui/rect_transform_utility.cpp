/*
 * Turns screen points into points on a rect's plane by casting a ray and meeting it with the plane
 * in the rect's own space. The static queries build the ray from the camera and screen size, then
 * share one plane test, and containment builds on the local-point query. RectHitCache runs the
 * same test on a ray supplied by the caller and keeps the matrix between calls.
 */
#include "engine/ui/rect_transform_utility.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
// Without a component, falls back to the current world's screen, and to a fixed size when there is
// no world either.
glm::vec2 ScreenOf(const Component* c) {
    if (!c) {
        World* w = World::Current();
        return w ? UiSystem::ScreenSizeOf(*w) : UiSystem::kFallbackScreen;
    }
    return UiSystem::ScreenSizeOf(c->GetWorld());
}

bool PlanePoint(const RectTransform& rect, const Ray& ray, bool screenSpace, glm::vec3& local, float& distance) {
    const glm::mat4 m = rect.WorldToLocalMatrix();
    const glm::vec3 o(m * glm::vec4(ray.origin, 1.f));
    // w = 0 keeps translation out of the direction. It is not normalised, so t measures the same
    // distance along the world ray as along the local one.
    const glm::vec3 d(m * glm::vec4(ray.direction, 0.f));
    if (std::abs(d.z) < 1e-12f) return false;
    const float t = -o.z / d.z;
    if (!screenSpace && t < 0.f) return false;
    local = o + d * t;
    distance = t;
    return true;
}
}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint) {
    return ui_camera::ScreenPointToRay(camera, screenPoint, ScreenOf(camera));
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, glm::vec3 worldPoint) {
    return glm::vec2(ui_camera::WorldToScreenPoint(camera, worldPoint, ScreenOf(camera)));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec3& worldPoint) {
    const Ray ray = ui_camera::ScreenPointToRay(camera, screenPoint, ScreenOf(&rect));
    glm::vec3 local;
    float t;
    if (!PlanePoint(rect, ray, camera == nullptr, local, t)) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                              const Camera* camera, glm::vec2& localPoint) {
    const Ray ray = ui_camera::ScreenPointToRay(camera, screenPoint, ScreenOf(&rect));
    glm::vec3 local;
    float t;
    if (!PlanePoint(rect, ray, camera == nullptr, local, t)) return false;
    localPoint = glm::vec2(local);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                                        const Camera* camera) {
    glm::vec2 local;
    // The order matters: local is unset when the ray misses the plane, so Contains must not run
    // then.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.Rect().Contains(local);
}

bool RectHitCache::Intersect(const RectTransform& rect, const Ray& ray, bool screenSpace, glm::vec2& local,
                             float& distance) {
    // Only version numbers are compared, not the rect's identity, so each rect needs its own
    // cache. The all-ones starting values make a fresh cache load the matrix unless a version
    // equals them.
    if (rect.Version() != _pose || rect.RectVersion() != _rect) {
        _worldToLocal = rect.WorldToLocalMatrix();
        _pose = rect.Version();
        _rect = rect.RectVersion();
    }
    const glm::vec4 o = _worldToLocal * glm::vec4(ray.origin, 1.f);
    const glm::vec4 d = _worldToLocal * glm::vec4(ray.direction, 0.f);
    if (std::abs(d.z) < 1e-12f) return false;
    const float t = -o.z / d.z;
    if (!screenSpace && t < 0.f) return false;
    local = glm::vec2(o.x + d.x * t, o.y + d.y * t);
    distance = t;
    return true;
}

}  // namespace engine
