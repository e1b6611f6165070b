#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

/// A ribbon behind a moving object: a point is added whenever the object has moved
/// minVertexDistance, and each point fades out `time` seconds after it was added.
class TrailRenderer final : public Renderer {
public:
    /// Seconds a point lives.
    float time = 5.f;
    float startWidth = 1.f;
    float endWidth = 0.f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.1f;
    /// While false no new points are added (old ones still fade).
    bool emitting = true;
    bool autodestruct = false;

    struct Point {
        glm::vec3 position;
        double bornAt;
    };
    /// Oldest first, world space.
    const std::vector<Point>& Points() const { return _points; }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    void Clear() { _points.clear(); }

    RendererKind Kind() const override { return RendererKind::Trail; }
    BoundingBox Bounds() const override;
    void LateUpdate() override;

    static void Describe(TypeBuilder<TrailRenderer>& t);

private:
    std::vector<Point> _points;
    bool _hadPoints = false;
};

}  // namespace engine
