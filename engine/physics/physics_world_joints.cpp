// Fixed and point joints between two bodies, or a body and the world.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

#include <cmath>

#include "engine/base/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

using namespace physics_detail;

// Works in world space: the anchor becomes one frame, expressed in each body's local space, so the
// pair is held as it stands at this moment. The checks come before Allocate, so a rejected call
// leaves no slot behind.
JointId PhysicsWorld::Impl::CreateJoint(BodyId body, BodyId connected, glm::vec3 anchor, const char* what,
                                        MakeConstraint make) {
    BodyRec* a = GetBody(body, what);
    if (!a) return {};
    BodyRec* b = nullptr;
    // A valid id that no longer resolves fails the call; it must not fall through to the null b
    // below, which means a joint to the world.
    if (connected.IsValid()) {
        b = GetBody(connected, what);
        if (!b) return {};
        if (b == a) {
            LogError("physics: {} of body {} to itself", what, Describe(body));
            return {};
        }
    }
    // Refused only when neither side can move; a static first body with a non-static second one
    // passes.
    if (a->type == BodyType::Static && (!b || b->type == BodyType::Static)) {
        LogError("physics: {} needs a moving body ({})", what, Describe(body));
        return {};
    }
    btTransform at(btQuaternion::getIdentity(), ToBt(anchor));
    btRigidBody& rbA = *a->rigid;
    btRigidBody& rbB = b ? *b->rigid : btTypedConstraint::getFixedBody();
    // With A unrotated at (2,0,0) and the anchor at (3,0,0), frameA's origin is (1,0,0).
    btTransform frameA = rbA.getWorldTransform().inverse() * at;
    btTransform frameB = rbB.getWorldTransform().inverse() * at;
    std::uint32_t slot = joints.Allocate();
    JointRec& j = joints.items[slot];
    j.constraint = make(rbA, rbB, frameA, frameB);
    j.bodyA = body.index;
    j.bodyB = b ? std::int64_t(connected.index) : -1;
    // The true turns off collision between the two linked bodies.
    world.addConstraint(j.constraint.get(), true);
    // Contacts the two had before the joint would linger in their manifold.
    if (b && rbA.getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rbA.getBroadphaseHandle(), &dispatcher);
    // A sleeping body would not react to its new constraint until something else woke it.
    rbA.activate(true);
    rbB.activate(true);
    return {slot, j.generation};
}

// The world holds a raw pointer to the constraint, so it must let go before Release resets the
// record and frees it. Release also bumps the generation, so old ids stop resolving.
void PhysicsWorld::Impl::DestroyJointSlot(std::uint32_t slot) {
    JointRec& j = joints.items[slot];
    if (j.constraint) world.removeConstraint(j.constraint.get());
    joints.Release(slot);
}

// ---- PhysicsWorld: joints ---------------------------------------------------

JointId PhysicsWorld::CreateFixedJoint(BodyId body, BodyId connected, glm::vec3 anchor) {
    return _impl->CreateJoint(body, connected, anchor, "CreateFixedJoint",
                              [](btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
                                  -> std::unique_ptr<btTypedConstraint> {
                                  auto weld = std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
                                  // Stiff: the default error correction lets a welded pair sag apart on impacts.
                                  for (int axis = 0; axis < 6; ++axis) {
                                      // Axes 0 to 2 are linear and 3 to 5 angular, so position and
                                      // rotation get the same stiffness.
                                      weld->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
                                      weld->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
                                  }
                                  // Gives this joint its own solver iteration count in place of
                                  // the world's.
                                  weld->setOverrideNumSolverIterations(40);
                                  return weld;
                              });
}

JointId PhysicsWorld::CreatePointJoint(BodyId body, BodyId connected, glm::vec3 anchor) {
    return _impl->CreateJoint(body, connected, anchor, "CreatePointJoint",
                              [](btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
                                  -> std::unique_ptr<btTypedConstraint> {
                                  // Takes only the frame origins, so the anchor points are held
                                  // together and rotation stays free.
                                  auto pin = std::make_unique<btPoint2PointConstraint>(a, b, frameA.getOrigin(),
                                                                                       frameB.getOrigin());
                                  pin->setOverrideNumSolverIterations(20);
                                  return pin;
                              });
}

void PhysicsWorld::SetJointBreakImpulse(JointId id, float impulse) {
    JointRec* j = _impl->joints.Find(id);
    if (!j) {
        LogError("physics: SetJointBreakImpulse on a missing joint {}", Describe(id));
        return;
    }
    // Written as a negated comparison so that NaN is refused too. Infinity passes and is stored as
    // SIMD_INFINITY below.
    if (!(impulse > 0.0f)) {
        LogError("physics: a joint's break impulse must be positive, got {}", impulse);
        return;
    }
    j->constraint->setBreakingImpulseThreshold(std::isfinite(impulse) ? impulse : SIMD_INFINITY);
}

bool PhysicsWorld::IsJointBroken(JointId id) const {
    const JointRec* j = _impl->joints.Find(id);
    if (!j) {
        LogError("physics: IsJointBroken on a missing joint {}", Describe(id));
        return false;
    }
    // Bullet disables a constraint once its impulse exceeds the threshold. The record stays alive,
    // so a broken joint still exists until it is destroyed.
    return !j->constraint->isEnabled();
}

void PhysicsWorld::DestroyJoint(JointId id) {
    JointRec* j = _impl->joints.Find(id);
    if (!j) {
        LogError("physics: DestroyJoint on a missing joint {}", Describe(id));
        return;
    }
    // Both bodies are reached through the constraint, so wake them before it is freed; a sleeping
    // body would otherwise hang where the joint had held it.
    j->constraint->getRigidBodyA().activate(true);
    j->constraint->getRigidBodyB().activate(true);
    _impl->DestroyJointSlot(id.index);
}

bool PhysicsWorld::Exists(JointId id) const { return _impl->joints.Find(id) != nullptr; }

}  // namespace engine
