/*
 * Keeps a capsule's settings, reports accepted changes through `ShapeChanged`, and supplies the
 * unscaled shape and the scaled closest point.
 */
#include "engine/physics/capsule_collider.hpp"

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Field("center", &CapsuleCollider::_center);
    t.Field("radius", &CapsuleCollider::_radius);
    t.Field("height", &CapsuleCollider::_height);
    t.Field("direction", &CapsuleCollider::_direction);
}

void CapsuleCollider::SetCenter(glm::vec3 center) {
    _center = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0.0f)) {
        LogError("CapsuleCollider on '{}': radius must be positive, got {}", Name(), radius);
        return;
    }
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Negative heights become 0 rather than an error; `MakeShape` later raises the height to at
    // least the diameter.
    _height = std::max(0.0f, height);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        LogError("CapsuleCollider on '{}': direction must be 0, 1 or 2, got {}", Name(), direction);
        return;
    }
    _direction = direction;
    ShapeChanged();
}

std::optional<Shape> CapsuleCollider::MakeShape(bool) const {
    if (!(_radius > 0.0f) || _direction < 0 || _direction > 2) {
        LogError("CapsuleCollider on '{}': needs a positive radius and a direction of 0, 1 or 2", Name());
        return std::nullopt;
    }
    // Shorter than its diameter it is a ball, as the server reads it.
    return CapsuleShape{_radius, std::max(_height, 2.0f * _radius), Axis(_direction)};
}

std::optional<glm::vec3> CapsuleCollider::ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const {
    // Clamped because the value indexes a vector's components below, and this method has no way to
    // report a bad one.
    const int axis = std::clamp(_direction, 0, 2);
    // The modulo picks the two other axes: for axis 1 they are 2 and 0.
    const float r = _radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // Half the straight part, without the caps: radius 0.5 and height 2 at scale 1 give 0.5.
    const float half = std::max(0.0f, 0.5f * _height * scale[axis] - r);
    glm::vec3 onSegment(0.0f);
    onSegment[axis] = std::clamp(local[axis], -half, half);
    glm::vec3 out = local - onSegment;
    float len = glm::length(out);
    // Points inside come back unchanged, which also keeps a point on the segment, with length 0,
    // from being divided by.
    return len <= r ? local : onSegment + out * (r / len);
}

}  // namespace engine
