#pragma once
#include <glm/glm.hpp>

namespace engine {

/// Axis-aligned box by centre and half size, as renderers report their extent.
struct BoundingBox {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};

    static BoundingBox FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.f; }
    /// Grows to hold `other` too.
    void Encapsulate(const BoundingBox& other) {
        *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    void Encapsulate(const glm::vec3& point) { *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    bool Contains(const glm::vec3& p) const {
        const glm::vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    /// The box around this one after `m` (rotation and scale grow it to stay axis-aligned).
    BoundingBox Transformed(const glm::mat4& m) const {
        const glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.f));
        glm::vec3 e(0.f);
        for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(m[col])) * extents[col];
        return {c, e};
    }
};

}  // namespace engine
