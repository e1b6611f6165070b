#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

/// A capsule along local X, Y or Z (direction 0, 1, 2); height is tip to tip. The scale
/// along the axis scales the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    int Direction() const { return _direction; }
    /// 0 = X, 1 = Y, 2 = Z; anything else is refused (logged).
    void SetDirection(int direction);

    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    std::optional<Shape> MakeShape(bool onMovingBody) const override;
    glm::vec3 LocalCenter() const override { return _center; }
    std::optional<glm::vec3> ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const override;

private:
    glm::vec3 _center{0.0f};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
