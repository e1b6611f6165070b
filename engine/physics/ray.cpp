/*
 * Turns a screen point into a world-space ray by undoing projection and view at two clip depths
 * and joining the results. The pixel form only scales its input to 0..1 and leaves the matrix work
 * to the viewport form.
 */
#include "engine/physics/ray.hpp"

#include "engine/base/log.hpp"

namespace engine {

Ray ViewportPointToRay(const glm::mat4& view, const glm::mat4& proj, glm::vec2 viewportPoint) {
    glm::mat4 inverse = glm::inverse(proj * view);
    // From 0..1 to -1..1: (0.5, 0.5) becomes (0, 0) and (1, 0) becomes (1, -1).
    glm::vec2 ndc = viewportPoint * 2.0f - 1.0f;
    // Near plane and clip depth 0 rather than the far plane: depth 0 stays finite
    // even when the far plane is at infinity.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 midPoint = inverse * glm::vec4(ndc, 0.0f, 1.0f);
    Ray ray;
    ray.origin = glm::vec3(nearPoint) / nearPoint.w;
    glm::vec3 toward = glm::vec3(midPoint) / midPoint.w - ray.origin;
    float len = glm::length(toward);
    // Negated so that a NaN length fails too; the direction then keeps Ray's default.
    if (!(len > 0.0f)) {
        LogError("physics: ViewportPointToRay with a degenerate view or projection");
        return ray;
    }
    ray.direction = toward / len;
    return ray;
}

Ray ScreenPointToRay(const glm::mat4& view, const glm::mat4& proj, glm::vec2 pixel, glm::vec2 screenSize) {
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        LogError("physics: ScreenPointToRay with screen size {}x{}", screenSize.x, screenSize.y);
        return ViewportPointToRay(view, proj, glm::vec2(0.5f));
    }
    return ViewportPointToRay(view, proj, pixel / screenSize);
}

}  // namespace engine
