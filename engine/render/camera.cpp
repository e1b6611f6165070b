/*
 * Converts points between world, camera, viewport and screen space and builds the view and
 * projection matrices. Screen conversions go through PixelRect, world conversions through the
 * transform's position and rotation; in its own space the camera looks along +Z. OnEnable and
 * OnDisable keep the camera in the render system's list, which Main and AllCameras search.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"

namespace engine {

Camera* Camera::Main(World& world) {
    Camera* found = nullptr;
    RenderSystem::Of(world).cameras.ForEach([&](Camera& c) {
        // ForEach has no early exit here, so the test on found keeps the first match; with no
        // match the result is null.
        if (!found && c.IsActiveAndEnabled() && c.CompareTag("MainCamera")) found = &c;
    });
    return found;
}

std::vector<Camera*> Camera::AllCameras(World& world) {
    std::vector<Camera*> out;
    RenderSystem::Of(world).cameras.ForEach([&](Camera& c) {
        if (c.IsActiveAndEnabled()) out.push_back(&c);
    });
    return out;
}

glm::ivec2 Camera::TargetSize() const {
    if (targetTexture) return {targetTexture->Width(), targetTexture->Height()};
    const glm::ivec2 screen = GetWorld().Input().ScreenSize();
    // A screen without a positive size falls back to the default, so later divisions have a usable
    // size.
    return screen.x > 0 && screen.y > 0 ? screen : kDefaultScreenSize;
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 size(TargetSize());
    const float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // The corners are clamped, not the width: x -0.25 with width 0.5 gives 0 to 0.25, which is 200
    // pixels on a target 800 wide.
    const float x1 = std::clamp(rect.x + rect.z, 0.f, 1.f), y1 = std::clamp(rect.y + rect.w, 0.f, 1.f);
    return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().z)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().w)); }

float Camera::Aspect() const {
    const glm::vec4 r = PixelRect();
    // An empty rectangle gives 1 instead of a division by zero.
    return r.w > 0.f ? r.z / r.w : 1.f;
}

glm::mat4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    // Scale is left out, so ViewMatrix can be the exact rigid inverse.
    return glm::translate(glm::mat4(1.f), t.Position()) * glm::mat4_cast(t.Rotation());
}

glm::mat4 Camera::ViewMatrix() const {
    // A rigid inverse: the rotation's transpose, then the moved-back origin.
    const Transform& t = GetTransform();
    // The conjugate equals the inverse only for a unit quaternion.
    const glm::mat4 r = glm::mat4_cast(glm::conjugate(t.Rotation()));
    return r * glm::translate(glm::mat4(1.f), -t.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        // orthographicSize is half the height: 5 at aspect 2 shows 20 by 10 units.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::ViewportToCamera(const glm::vec2& vp, float distance) const {
    const glm::vec2 ndc = vp * 2.f - 1.f;
    const float aspect = Aspect();
    if (orthographic) return {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, distance};
    // The field of view is vertical and in degrees. At 90 degrees t is 1, so with aspect 2 the
    // viewport point (1, 0.5) at distance 3 gives (6, 0, 3). Distance is measured along the
    // forward axis, not along the ray.
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {ndc.x * t * aspect * distance, ndc.y * t * distance, distance};
}

Ray Camera::ViewportPointToRay(const glm::vec2& vp) const {
    const glm::mat4 toWorld = CameraToWorldMatrix();
    const glm::vec3 nearPoint = ViewportToCamera(vp, nearClipPlane);
    Ray ray;
    ray.origin = glm::vec3(toWorld * glm::vec4(nearPoint, 1.f));
    // In perspective the eye is the origin of camera space, so the near point is also the
    // direction; this needs a near plane other than zero. The w of 0 below keeps the camera's
    // position out of it.
    const glm::vec3 localDir = orthographic ? glm::vec3(0, 0, 1) : nearPoint;
    ray.direction = glm::normalize(glm::vec3(toWorld * glm::vec4(localDir, 0.f)));
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(pixel, 0.f))));
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 local = glm::vec3(ViewMatrix() * glm::vec4(world, 1.f));
    const float aspect = Aspect();
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {local.x / (orthographicSize * aspect), local.y / orthographicSize};
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point on the camera's plane has no projection; keep it finite.
        const float z = std::abs(local.z) < 1e-6f ? std::copysign(1e-6f, local.z) : local.z;
        // The sign of z is kept, so a point behind the camera comes out mirrored; callers tell it
        // by the negative z returned.
        ndc = {local.x / (t * aspect * z), local.y / (t * z)};
    }
    // z is the distance along the forward axis, not a depth buffer value, which is what
    // ViewportToWorldPoint expects back.
    return {(ndc + 1.f) * 0.5f, local.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& vp) const {
    return glm::vec3(CameraToWorldMatrix() * glm::vec4(ViewportToCamera(glm::vec2(vp), vp.z), 1.f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const glm::vec4 r = PixelRect();
    // An empty rectangle maps to 0 rather than dividing by zero.
    return {r.z > 0.f ? (s.x - r.x) / r.z : 0.f, r.w > 0.f ? (s.y - r.y) / r.w : 0.f, s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& vp) const {
    const glm::vec4 r = PixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

void Camera::Render() {
    if (!targetTexture) {
        LogError("Camera '{}': Render needs a target texture", Name());
        return;
    }
    RenderSystem::Of(GetWorld()).Backend().Render(GetWorld(), *this, *targetTexture);
}

// Add and Remove must stay paired, as the list refers to this object.
void Camera::OnEnable() { RenderSystem::Of(GetWorld()).cameras.Add(*this); }
void Camera::OnDisable() { RenderSystem::Of(GetWorld()).cameras.Remove(*this); }

// The texts are the keys in stored data: after a rename, old values are skipped as unknown
// members. targetTexture is not described, so reading leaves it alone.
void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("rect", &Camera::rect);
    t.Field("depth", &Camera::depth);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
}

}  // namespace engine
