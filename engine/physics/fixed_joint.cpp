/*
 * Supplies the server call that forms the weld; the base class decides when it is made and
 * dropped.
 */
#include "engine/physics/fixed_joint.hpp"

namespace engine {

void FixedJoint::Describe(TypeBuilder<FixedJoint>& t) { t.Base<Joint>(); }

JointId FixedJoint::Create(PhysicsWorld& server, BodyId body, BodyId connected, glm::vec3 worldAnchor) {
    return server.CreateFixedJoint(body, connected, worldAnchor);
}

}  // namespace engine
