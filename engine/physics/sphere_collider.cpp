/*
 * Checks and stores a ball's centre and radius, builds its physics shape and finds the closest
 * point of the ball to a given one.
 */
#include "engine/physics/sphere_collider.hpp"

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>();
    t.Field("center", &SphereCollider::_center);
    t.Field("radius", &SphereCollider::_radius);
}

void SphereCollider::SetCenter(glm::vec3 center) {
    _center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    // Written as a negated comparison so that NaN is refused too; the old radius then stays.
    if (!(radius > 0.0f)) {
        LogError("SphereCollider on '{}': radius must be positive, got {}", Name(), radius);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

std::optional<Shape> SphereCollider::MakeShape(bool) const {
    if (!(_radius > 0.0f)) {
        LogError("SphereCollider on '{}': radius must be positive, got {}", Name(), _radius);
        return std::nullopt;
    }
    return SphereShape{_radius};
}

std::optional<glm::vec3> SphereCollider::ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const {
    float r = _radius * std::max({scale.x, scale.y, scale.z});
    float len = glm::length(local);
    // A point within the ball is its own answer; outside, with r = 2 and length 8, it is scaled by
    // 0.25.
    return len <= r ? local : local * (r / len);
}

}  // namespace engine
