#pragma once
#include <glm/glm.hpp>

#include "engine/physics/joint.hpp"

namespace engine {

/// A ragdoll's ball joint: the bodies stay pinned at the anchor and turn freely.
/// The twist and swing limits are kept for data but not enforced.
class CharacterJoint final : public Joint {
public:
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    static void Describe(TypeBuilder<CharacterJoint>& t);

protected:
    JointId Create(PhysicsWorld& server, BodyId body, BodyId connected, glm::vec3 worldAnchor) override;
};

}  // namespace engine
