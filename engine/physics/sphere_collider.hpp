/*
 * Represents a ball by centre and radius: the setters report each accepted change through
 * ShapeChanged, and the protected overrides supply the ball's geometry to the Collider base.
 */
#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

/// A ball; the object's largest scale axis scales its radius.
class SphereCollider final : public Collider {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    // The flag is ignored, so moving and other bodies get the same sphere.
    std::optional<Shape> MakeShape(bool onMovingBody) const override;
    glm::vec3 LocalCenter() const override { return _center; }
    std::optional<glm::vec3> ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
};

}  // namespace engine
