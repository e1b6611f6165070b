#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

/// A polyline drawn as a strip of the given widths.
class LineRenderer final : public Renderer {
public:
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.f};
    glm::vec4 endColor{1.f};
    /// Points are world positions; otherwise they are local to the transform.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(int count);
    /// An index outside 0..count-1 is a logged error (set: nothing changes; get: zero).
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> positions) { _positions = std::move(positions); }
    const std::vector<glm::vec3>& Positions() const { return _positions; }
    /// In world space whatever useWorldSpace says.
    std::vector<glm::vec3> WorldPositions() const;

    RendererKind Kind() const override { return RendererKind::Line; }
    BoundingBox Bounds() const override;

    static void Describe(TypeBuilder<LineRenderer>& t);

private:
    std::vector<glm::vec3> _positions;
};

}  // namespace engine
