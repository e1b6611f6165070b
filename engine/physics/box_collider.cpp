/*
 * Keeps a box's centre and full side lengths, reports each accepted change through `ShapeChanged`,
 * and supplies the shape and closest point.
 */
#include "engine/physics/box_collider.hpp"

#include "engine/base/log.hpp"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>();
    t.Field("center", &BoxCollider::_center);
    t.Field("size", &BoxCollider::_size);
}

void BoxCollider::SetCenter(glm::vec3 center) {
    _center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 size) {
    // Negating the whole test also refuses NaN, for which every comparison is false.
    if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f)) {
        LogError("BoxCollider on '{}': size must be positive on every axis", Name());
        return;
    }
    _size = size;
    ShapeChanged();
}

std::optional<Shape> BoxCollider::MakeShape(bool) const {
    if (!(_size.x > 0.0f && _size.y > 0.0f && _size.z > 0.0f)) {
        LogError("BoxCollider on '{}': size must be positive on every axis", Name());
        return std::nullopt;
    }
    return BoxShape{_size * 0.5f};
}

std::optional<glm::vec3> BoxCollider::ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const {
    // `local` is measured from the box's centre, as `_center` is not added. Size 2 at scale 3
    // reaches 3 each way.
    glm::vec3 half = _size * 0.5f * scale;
    return glm::clamp(local, -half, half);
}

}  // namespace engine
