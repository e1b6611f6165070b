/*
 * Describes the joint's fields on top of those of Joint, and builds it in the physics world as a
 * plain point joint from the two bodies and the anchor.
 */
#include "engine/physics/character_joint.hpp"

namespace engine {

void CharacterJoint::Describe(TypeBuilder<CharacterJoint>& t) {
    t.Base<Joint>();
    t.Field("axis", &CharacterJoint::axis);
    t.Field("swingAxis", &CharacterJoint::swingAxis);
    t.Field("lowTwistLimit", &CharacterJoint::lowTwistLimit);
    t.Field("highTwistLimit", &CharacterJoint::highTwistLimit);
    t.Field("swing1Limit", &CharacterJoint::swing1Limit);
    t.Field("swing2Limit", &CharacterJoint::swing2Limit);
}

JointId CharacterJoint::Create(PhysicsWorld& server, BodyId body, BodyId connected, glm::vec3 worldAnchor) {
    // Neither the axes nor the limits are passed on.
    return server.CreatePointJoint(body, connected, worldAnchor);
}

}  // namespace engine
