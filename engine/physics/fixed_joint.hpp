#pragma once
#include "engine/physics/joint.hpp"

namespace engine {

/// Welds two bodies together (grabbed items, a ragdoll held by the hand).
class FixedJoint final : public Joint {
public:
    static void Describe(TypeBuilder<FixedJoint>& t);

protected:
    JointId Create(PhysicsWorld& server, BodyId body, BodyId connected, glm::vec3 worldAnchor) override;
};

}  // namespace engine
