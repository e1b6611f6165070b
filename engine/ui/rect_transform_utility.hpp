#pragma once
// Screen points against interface rectangles. `camera` is the canvas's event
// camera: null for overlay canvases, where world space is screen pixels.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/base/ray.hpp"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// The point in `rect`'s local space (pivot at the origin) under `screenPoint`;
    /// false when the line of sight runs parallel to the rect's plane.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                                   const Camera* camera, glm::vec3& worldPoint);
    /// Edges included.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint,
                                             const Camera* camera = nullptr);
    static glm::vec2 WorldToScreenPoint(const Camera* camera, glm::vec3 worldPoint);
    static Ray ScreenPointToRay(const Camera* camera, glm::vec2 screenPoint);
};

/// Where rays meet one rect, with the world-to-local matrix kept until the rect
/// or its pose changes (raycasts test many rects per frame).
class RectHitCache {
public:
    /// The ray's meeting point with the rect's plane, in local space and as a distance
    /// along the ray. In screen space (a ray along +z through the point) any distance
    /// counts; otherwise only points in front of the origin. False when parallel.
    bool Intersect(const RectTransform& rect, const Ray& ray, bool screenSpace, glm::vec2& local, float& distance);

private:
    glm::mat4 _worldToLocal{1.f};
    std::uint64_t _pose = ~std::uint64_t(0);
    std::uint64_t _rect = ~std::uint64_t(0);
};

}  // namespace engine
