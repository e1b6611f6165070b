#pragma once
#include <glm/glm.hpp>

#include "engine/physics/collider.hpp"

namespace engine {

/// A box of `size` around `center` (both in the object's local space).
class BoxCollider final : public Collider {
public:
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center);
    glm::vec3 Size() const { return _size; }
    /// Each side must be positive.
    void SetSize(glm::vec3 size);

    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    std::optional<Shape> MakeShape(bool onMovingBody) const override;
    glm::vec3 LocalCenter() const override { return _center; }
    std::optional<glm::vec3> ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const override;

private:
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
};

}  // namespace engine
