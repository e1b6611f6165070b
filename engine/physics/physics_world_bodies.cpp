// Bodies: their records, how Bullet holds them, and forces.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

using namespace physics_detail;

// ---- world membership -------------------------------------------------------

void PhysicsWorld::Impl::ApplyMotionType(BodyRec& b) {
    // This pushes the record's settings into the Bullet body and can be rerun after a setting
    // changes. Mass comes first because the flags, factors and gravity below build on what
    // setMassProps leaves behind. It also wakes the body, so setters that go through here end its
    // sleep.
    btRigidBody& rb = *b.rigid;
    btCollisionShape* shape = rb.getCollisionShape();
    if (b.type == BodyType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        // A body with no solid collider sits on emptyShape and keeps zero inertia. Bullet turns
        // that into zero inverse inertia, so torque cannot turn such a body.
        if (shape != &emptyShape) shape->calculateLocalInertia(b.mass, inertia);
        rb.setMassProps(b.mass, inertia);
    } else {
        rb.setMassProps(0, btVector3(0, 0, 0));
    }
    // setMassProps sets or clears the static flag by itself, according to whether the mass is
    // zero. Both motion flags are therefore cleared afterwards and set from the record; otherwise
    // a kinematic body would also count as static.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // setMassProps changes only the local inverse inertia; the world-space tensor used by the
    // solver has to be refreshed from it and the current rotation.
    rb.updateInertiaTensor();
    if (b.type == BodyType::Kinematic) {
        // Bullet must not put a kinematic body to sleep, since it is moved from outside rather
        // than by forces. Speed left from a dynamic phase is dropped as well.
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Bullet's ordinary activation calls refuse to leave DISABLE_DEACTIVATION, so a body that
        // was kinematic needs the forced change before activate can have its normal effect.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    // A factor of 0 cancels motion on that world axis. Freezing only y gives (1, 0, 1), so the
    // body can still slide in x and z.
    rb.setLinearFactor(btVector3(b.freezePosition.x ? 0 : 1, b.freezePosition.y ? 0 : 1, b.freezePosition.z ? 0 : 1));
    rb.setAngularFactor(btVector3(b.freezeRotation.x ? 0 : 1, b.freezeRotation.y ? 0 : 1, b.freezeRotation.z ? 0 : 1));
    int bodyFlags = rb.getFlags();
    // Bullet overwrites a dynamic body's gravity with the world's when the body is added, unless
    // this flag is set. Without it, the next RebuildBody would bring gravity back to a body that
    // had it turned off.
    rb.setFlags(b.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    // setGravity stores a force computed from the current mass, so it has to follow setMassProps.
    rb.setGravity(b.useGravity && b.type == BodyType::Dynamic ? ToBt(gravity) : btVector3(0, 0, 0));
    if (b.continuous && shape != &emptyShape) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        // Half the thinnest side of the local box is how far the body may move in a step before
        // swept tests start. A box of 1 by 2 by 4 gives a threshold of 0.5 and a swept sphere of
        // radius 0.25, which fits inside the shape.
        float smallest = 0.5f * std::min({size.x(), size.y(), size.z()});
        rb.setCcdMotionThreshold(smallest);
        rb.setCcdSweptSphereRadius(0.5f * smallest);
    } else {
        // A zero threshold switches Bullet's continuous test off, whatever swept radius remains
        // from before.
        rb.setCcdMotionThreshold(0);
    }
}

// Rebuilds a body from its collider list. Enabled solid colliders of a moving body become children
// of one rigid shape; triggers, and every enabled collider of a static body, become world objects
// of their own. The body leaves the world first because its shape, flags and filter bits change
// together, and Bullet takes the filter bits only when a body is added.
void PhysicsWorld::Impl::RebuildBody(std::uint32_t slot) {
    BodyRec& b = bodies.items[slot];
    if (b.inWorld) world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
    b.children.clear();
    b.hasOwnObjects = false;
    std::uint32_t group = 0, mask = 0;
    const PhysicsMaterial* material = nullptr;
    for (std::uint32_t ci : b.colliders) {
        ColliderRec& c = colliders.items[ci];
        // A collider may have been an object of its own before and be a child now, or be disabled,
        // so its old object is withdrawn before the choice is made.
        RemoveObject(c);
        if (!c.enabled) continue;
        if (c.isTrigger || b.type == BodyType::Static) {
            AddOwnObject(ci);
            b.hasOwnObjects = true;
            continue;
        }
        b.children.push_back(ci);
        // The rigid body has one filter for all its children, so it gets the union. Children on
        // layers 1 and 3 yield Bit(1) | Bit(3) and both layer masks combined, which can be wider
        // than what either child has alone.
        group |= Bit(c.layer);
        mask |= layerMasks[std::size_t(c.layer)];
        // A rigid body holds a single friction and restitution, so the first solid child in list
        // order supplies them. SetMaterial relies on the same choice.
        if (!material) material = &c.material;
    }
    std::unique_ptr<btCompoundShape> compound;
    btCollisionShape* shape = &emptyShape;
    // A lone child without an offset can be used directly, which avoids the compound. With an
    // offset even one child needs the compound, because a rigid body has no place for a
    // shape-local pose.
    if (b.children.size() == 1 && IsIdentity(colliders.items[b.children[0]].pose)) {
        shape = colliders.items[b.children[0]].shape.get();
    } else if (!b.children.empty()) {
        // The argument turns on the compound's internal bounding tree, so 8 children are still
        // tested one by one and 9 use the tree. The compound holds plain pointers; the shapes stay
        // owned by their colliders.
        compound = std::make_unique<btCompoundShape>(b.children.size() > 8);
        for (std::uint32_t ci : b.children)
            compound->addChildShape(ToBt(colliders.items[ci].pose), colliders.items[ci].shape.get());
        shape = compound.get();
    }
    // The rigid body is switched to the new shape before the old compound is replaced and freed on
    // the next line. The reverse order would leave it pointing at freed memory for a moment.
    b.rigid->setCollisionShape(shape);
    b.compound = std::move(compound);
    b.solidGroup = group;
    b.solidMask = mask;
    if (material) {
        b.rigid->setFriction(material->friction);
        b.rigid->setRestitution(material->restitution);
    }
    // This has to come after the shape is set, because inertia and sweep sizes are read from it,
    // and before the body is added, because Bullet looks at the motion and gravity flags while
    // adding.
    ApplyMotionType(b);
    // A static body's rigid part stays out of the world, since its colliders stand there as
    // separate objects. A moving body without solid children is still added and can fall or be
    // driven, with zero filter bits.
    if (b.type != BodyType::Static) {
        world.addRigidBody(b.rigid.get(), int(group), int(mask));
        b.inWorld = true;
    }
}

// Bullet moves the rigid body but knows nothing of the separate objects that belong to it, so
// their poses are recomputed here as body pose times local pose. Code that changes a body's pose
// has to call this, or its triggers and static colliders stay behind.
void PhysicsWorld::Impl::SyncOwnObjects(const BodyRec& b) {
    if (!b.hasOwnObjects) return;
    btTransform bodyXf = BodyTransform(b);
    for (std::uint32_t ci : b.colliders) {
        ColliderRec& c = colliders.items[ci];
        if (!c.objectInWorld) continue;
        btTransform xf = bodyXf * ToBt(c.pose);
        c.object->setWorldTransform(xf);
        // The interpolation pose is set too, so that the jump does not look like motion to Bullet.
        c.object->setInterpolationWorldTransform(xf);
        // The broad phase keeps its own boxes; refreshing this one lets queries find the object at
        // its new place without waiting for a step.
        world.updateSingleAabb(c.object.get());
    }
}

// Parks the body on emptyShape and out of the world so that the shapes of its colliders can be
// freed. The children list and filter bits are left as they were, so the caller must follow with
// RebuildBody or release the body.
void PhysicsWorld::Impl::DetachBodyShape(BodyRec& b) {
    if (b.inWorld) world.removeRigidBody(b.rigid.get());
    b.inWorld = false;
    b.rigid->setCollisionShape(&emptyShape);
    b.compound.reset();
}

// ---- forces -----------------------------------------------------------------

btMatrix3x3 PhysicsWorld::Impl::WorldInertia(const btRigidBody& rb) const {
    // Bullet keeps the inverse inertia on the body's own axes. Each entry is inverted back, with 0
    // kept as 0 to avoid a division by zero, and the result is turned into world axes as R * D *
    // transpose(R).
    btVector3 inv = rb.getInvInertiaDiagLocal();
    btVector3 diag(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0, inv.z() != 0 ? 1 / inv.z() : 0);
    const btMatrix3x3& r = rb.getWorldTransform().getBasis();
    return r.scaled(diag) * r.transpose();
}

// Bullet takes only forces and impulses, so the two mass-independent modes are multiplied by the
// mass that Bullet later divides out. With mass 4, a velocity change of 2 becomes an impulse of 8,
// and 8 / 4 is 2 again. Forces add up until the step, while impulses change the velocity at once.
void PhysicsWorld::Impl::ApplyForce(BodyRec& b, const btVector3& f, ForceMode mode) {
    btRigidBody& rb = *b.rigid;
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        case ForceMode::Acceleration: rb.applyCentralForce(f * b.mass); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f * b.mass); break;
    }
    // Applying a force does not wake a sleeping body in Bullet, and a sleeping body would not be
    // moved by it.
    rb.activate(true);
}

// Returns the smallest distance from the point to any convex child, and 0 when the point is inside
// one. Without solid children there is no surface to measure, so the distance to the body's origin
// stands in.
float PhysicsWorld::Impl::DistanceToSurface(const BodyRec& b, const btVector3& point) const {
    float best = (BodyTransform(b).getOrigin() - point).length();
    if (b.children.empty()) return best;
    best = BT_LARGE_FLOAT;
    // The point is modelled as a sphere of radius 0, which lets Bullet's convex-against-convex
    // distance search answer a point query.
    btSphereShape dot(0);
    btTransform at(btQuaternion::getIdentity(), point);
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        const ColliderRec& c = colliders.items[b.children[i]];
        // The search needs convex shapes. If no child is convex, the result stays at
        // BT_LARGE_FLOAT, which is beyond any ordinary radius.
        if (!c.shape->isConvex()) continue;
        btTransform xf = BodyTransform(b) * ToBt(c.pose);
        btVoronoiSimplexSolver simplex;
        // The penetration solver covers a point inside the shape, where the plain distance search
        // has no gap to measure.
        btGjkEpaPenetrationDepthSolver epa;
        btGjkPairDetector gjk(&dot, static_cast<const btConvexShape*>(c.shape.get()), &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        input.m_transformA = at;
        input.m_transformB = xf;
        btPointCollector out;
        gjk.getClosestPoints(input, out, nullptr);
        // Bullet reports penetration as a negative distance, which is clamped to 0. If the search
        // gives no result, the distance to the child's own origin is used.
        float d = out.m_hasResult ? std::max(0.0f, float(out.m_distance)) : (xf.getOrigin() - point).length();
        best = std::min(best, d);
    }
    return best;
}

// Pushes through the body's centre, so an explosion adds no spin of its own. Returns whether the
// body was reached; at exactly the radius the push is 0 but still counts.
bool PhysicsWorld::Impl::Explode(BodyRec& b, float force, const btVector3& centre, float radius, float upwards,
                                 ForceMode mode) {
    if (b.type != BodyType::Dynamic || !b.inWorld) return false;
    float falloff = 1.0f;
    // The push fades linearly with the distance to the surface: with radius 10 and distance 2.5
    // the falloff is 0.75. Radius 0 means no limit and full force at any distance.
    if (radius > 0.0f) {
        float d = DistanceToSurface(b, centre);
        if (d > radius) return false;
        falloff = 1.0f - d / radius;
    }
    // Only the direction uses the lowered centre. A positive upwards value tilts the push towards
    // +y without changing the falloff.
    btVector3 from = centre - btVector3(0, upwards, 0);
    btVector3 dir = BodyTransform(b).getOrigin() - from;
    // When the body's origin practically coincides with the lowered centre there is no direction
    // to normalise, so the push goes straight up.
    dir = dir.length2() > 1e-12f ? dir.normalized() : btVector3(0, 1, 0);
    ApplyForce(b, dir * (force * falloff), mode);
    return true;
}

// ---- PhysicsWorld: bodies ---------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    // Other body types may carry any mass, as Bullet is given 0 for them.
    if (desc.type == BodyType::Dynamic && !(desc.mass > 0.0f)) {
        LogError("physics: a dynamic body needs a positive mass, got {}", desc.mass);
        return {};
    }
    std::uint32_t slot = _impl->bodies.Allocate();
    BodyRec& b = _impl->bodies.items[slot];
    b.type = desc.type;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.linearDamping = std::max(0.0f, desc.linearDamping);
    b.angularDamping = std::max(0.0f, desc.angularDamping);
    b.freezePosition = desc.freezePosition;
    b.freezeRotation = desc.freezeRotation;
    b.continuous = desc.continuousCollision;
    b.userData = desc.userData;
    // No motion state is passed, so Bullet takes the start pose from the construction info. The
    // body begins on emptyShape, and each collider created on it later triggers a rebuild.
    btRigidBody::btRigidBodyConstructionInfo info(desc.type == BodyType::Dynamic ? desc.mass : 0.0f, nullptr,
                                                  &_impl->emptyShape);
    info.m_startWorldTransform = ToBt(desc.pose);
    b.rigid = std::make_unique<btRigidBody>(info);
    // The first index tells what kind of record a Bullet object belongs to and the second gives
    // its slot, so a hit can be traced back to the record.
    b.rigid->setUserIndex(kObjectBody);
    b.rigid->setUserIndex2(int(slot));
    b.rigid->setDamping(0, 0);  // ours is applied in Step
    _impl->RebuildBody(slot);
    return {slot, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "DestroyBody");
    if (!b) return;
    // Joints go first because they refer to the rigid body. A joint counts if the body is on
    // either side.
    for (std::uint32_t i = 0; i < _impl->joints.items.size(); ++i) {
        const JointRec& j = _impl->joints.items[i];
        if (j.alive && (j.bodyA == id.index || j.bodyB == id.index)) _impl->DestroyJointSlot(i);
    }
    _impl->DetachBodyShape(*b);
    // DestroyColliderSlot erases from the body's own list, so the loop walks a copy. It is told
    // not to rebuild, since the body is already detached and about to go.
    std::vector<std::uint32_t> owned = b->colliders;
    for (std::uint32_t ci : owned) _impl->DestroyColliderSlot(ci, false);
    _impl->bodies.Release(id.index);
}

bool PhysicsWorld::Exists(BodyId id) const { return _impl->bodies.Find(id) != nullptr; }

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetBodyType");
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRec* b = _impl->GetBody(id, "SetBodyType");
    if (!b || b->type == type) return;
    // A triangle mesh is allowed on static bodies only. Every collider is checked, even a disabled
    // one or a trigger, because it could be switched on later.
    if (type != BodyType::Static) {
        for (std::uint32_t ci : b->colliders) {
            if (std::holds_alternative<TriangleMeshShape>(_impl->colliders.items[ci].desc)) {
                LogError("physics: body {} has a triangle mesh collider and must stay static", Describe(id));
                return;
            }
        }
    }
    // A body created as static or kinematic may hold a mass that a dynamic one cannot use, so 1
    // replaces it.
    if (type == BodyType::Dynamic && !(b->mass > 0.0f)) b->mass = 1.0f;
    b->type = type;
    b->pendingMove.reset();
    // A change of type can turn own objects into children or back, which takes a full rebuild
    // rather than new flags.
    _impl->RebuildBody(id.index);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    const BodyRec* b = _impl->GetBody(id, "SetKinematic");
    if (!b) return;
    if (b->type == BodyType::Static) {
        LogError("physics: SetKinematic on static body {}", Describe(id));
        return;
    }
    SetBodyType(id, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "IsKinematic");
    return b && b->type == BodyType::Kinematic;
}

std::vector<ColliderId> PhysicsWorld::GetColliders(BodyId id) const {
    std::vector<ColliderId> out;
    const BodyRec* b = _impl->GetBody(id, "GetColliders");
    if (!b) return out;
    for (std::uint32_t ci : b->colliders) out.push_back(_impl->ColliderIdOf(ci));
    return out;
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetPose");
    return b ? ToPose(_impl->BodyTransform(*b)) : Pose{};
}

// Teleports the body and drops a waiting move. Velocity is left alone, so a dynamic body goes on
// with its old speed from the new place.
void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    BodyRec* b = _impl->GetBody(id, "SetPose");
    if (!b) return;
    btTransform xf = ToBt(pose);
    b->rigid->setCenterOfMassTransform(xf);
    // For a kinematic body Bullet derives velocity from the gap between the interpolation pose and
    // the world pose. Setting both closes that gap, so a teleport does not count as a very fast
    // move.
    b->rigid->setInterpolationWorldTransform(xf);
    b->pendingMove.reset();
    if (b->inWorld) {
        _impl->world.updateSingleAabb(b->rigid.get());
        if (b->type == BodyType::Dynamic) b->rigid->activate(true);
    }
    _impl->SyncOwnObjects(*b);
}

void PhysicsWorld::MovePose(BodyId id, const Pose& pose) {
    BodyRec* b = _impl->GetBody(id, "MovePose");
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        SetPose(id, pose);
        return;
    }
    // The target is only recorded here, and a second call replaces it. SetPose and SetBodyType
    // discard it.
    b->pendingMove = ToBt(pose);
}

void PhysicsWorld::DriveKinematic(BodyId id, glm::vec3 position) {
    BodyRec* b = _impl->GetBody(id, "DriveKinematic");
    if (!b) return;
    // Only the position changes; rotation is kept. The interpolation pose is left untouched,
    // unlike in SetPose, so Bullet can still see the change as motion of a kinematic body.
    btTransform xf = b->rigid->getWorldTransform();
    xf.setOrigin(ToBt(position));
    b->rigid->setWorldTransform(xf);
    if (b->inWorld) _impl->world.updateSingleAabb(b->rigid.get());
    _impl->SyncOwnObjects(*b);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetVelocity");
    return b && b->type != BodyType::Static ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    BodyRec* b = _impl->GetBody(id, "SetVelocity");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetAngularVelocity");
    return b && b->type != BodyType::Static ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRec* b = _impl->GetBody(id, "SetAngularVelocity");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

// Does not wake the body, so one that is asleep stays asleep.
void PhysicsWorld::ZeroVelocities(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "ZeroVelocities");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
}

glm::vec3 PhysicsWorld::GetPointVelocity(BodyId id, glm::vec3 worldPoint) const {
    const BodyRec* b = _impl->GetBody(id, "GetPointVelocity");
    if (!b || b->type == BodyType::Static) return glm::vec3(0.0f);
    // Bullet wants the offset from the centre in world axes and returns v + w x rel. A spin of (0,
    // 1, 0) at offset (2, 0, 0) adds (0, 0, -2).
    btVector3 rel = ToBt(worldPoint) - b->rigid->getWorldTransform().getOrigin();
    return ToGlm(b->rigid->getVelocityInLocalPoint(rel));
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddForce");
    if (!b || b->type != BodyType::Dynamic) return;
    _impl->ApplyForce(*b, ToBt(force), mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddForceAtPosition");
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    btVector3 f = ToBt(force);
    // The offset from the centre gives the torque rel x f. The mass factor below cancels mass only
    // for the linear part; the spin still depends on the body's inertia.
    btVector3 rel = ToBt(worldPosition) - rb.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, rel); break;
        case ForceMode::Acceleration: rb.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, rel); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddTorque");
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        // Inertia plays the part that mass plays in ApplyForce: multiplying by it makes the
        // resulting angular change equal t, whatever the body's size. On an axis with zero inertia
        // the product is 0.
        case ForceMode::Acceleration: rb.applyTorque(_impl->WorldInertia(rb) * t); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb.applyTorqueImpulse(_impl->WorldInertia(rb) * t); break;
    }
    rb.activate(true);
}

bool PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddExplosionForce");
    if (!b) return false;
    // A negative radius becomes 0, which Explode treats as unlimited reach.
    return _impl->Explode(*b, force, ToBt(centre), std::max(0.0f, radius), upwardsModifier, mode);
}

int PhysicsWorld::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                    ForceMode mode) {
    // Radius 0 would mean unlimited reach and push every dynamic body, so the world-wide form
    // refuses it.
    if (!(radius > 0.0f)) {
        LogError("physics: a world explosion needs a positive radius, got {}", radius);
        return 0;
    }
    int count = 0;
    for (BodyRec& b : _impl->bodies.items)
        if (b.alive && _impl->Explode(b, force, ToBt(centre), radius, upwardsModifier, mode)) ++count;
    return count;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = _impl->GetBody(id, "SetMass");
    if (!b) return;
    if (!(mass > 0.0f)) {
        LogError("physics: SetMass needs a positive mass, got {}", mass);
        return;
    }
    // Stored for any body type, but Bullet gets it only while the body is dynamic; otherwise it
    // waits for a switch to dynamic.
    b->mass = mass;
    if (b->type == BodyType::Dynamic) _impl->ApplyMotionType(*b);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetMass");
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = _impl->GetBody(id, "SetUseGravity");
    if (!b) return;
    b->useGravity = useGravity;
    _impl->ApplyMotionType(*b);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetUseGravity");
    return b && b->useGravity;
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRec* b = _impl->GetBody(id, "SetDamping");
    if (!b) return;
    // Only the record changes, because Bullet's own damping is held at zero. Negative values,
    // which would add speed, become 0.
    b->linearDamping = std::max(0.0f, linear);
    b->angularDamping = std::max(0.0f, angular);
}

void PhysicsWorld::SetFreezeRotation(BodyId id, glm::bvec3 freeze) {
    BodyRec* b = _impl->GetBody(id, "SetFreezeRotation");
    if (!b) return;
    b->freezeRotation = freeze;
    _impl->ApplyMotionType(*b);
}

void PhysicsWorld::SetFreezePosition(BodyId id, glm::bvec3 freeze) {
    BodyRec* b = _impl->GetBody(id, "SetFreezePosition");
    if (!b) return;
    b->freezePosition = freeze;
    _impl->ApplyMotionType(*b);
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool continuous) {
    BodyRec* b = _impl->GetBody(id, "SetContinuousCollision");
    if (!b || b->continuous == continuous) return;
    b->continuous = continuous;
    _impl->ApplyMotionType(*b);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "IsSleeping");
    // A body that Bullet merely wants to put to sleep still counts as awake.
    return b && b->type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "WakeUp");
    if (b && b->type == BodyType::Dynamic) b->rigid->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "Sleep");
    if (!b || b->type != BodyType::Dynamic) return;
    // Speeds are cleared so that the body does not resume its old motion when it is woken.
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::SetBodyUserData(BodyId id, std::uint64_t userData) {
    if (BodyRec* b = _impl->GetBody(id, "SetBodyUserData")) b->userData = userData;
}

std::uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetBodyUserData");
    return b ? b->userData : 0;
}

}  // namespace engine
