/*
 * Keeps a component's settings and transform in step with one body in the physics world. Settings
 * live in the fields and are passed on only while a body exists; OnEnable builds the body from
 * them and from the transform. Sync carries a transform moved by code into the body, and WriteBack
 * carries the body's pose out again. _seenVersion is the transform version both sides agree on,
 * which is how a write-back is told from a move by code. Velocity is held by the body alone, so it
 * is lost when OnDisable destroys it.
 */
#include "engine/physics/rigidbody.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

namespace {
// Every bit of flag has to be present: for FreezeRotation (112), a set holding only 16 gives false
// and one holding 16, 32 and 64 gives true.
bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) { return (set & flag) == flag; }
}  // namespace

// Settings only. The body id, the seen version and the queued move belong to one live body, and
// OnEnable sets them afresh.
void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::_mass);
    t.Field("drag", &Rigidbody::_drag);
    t.Field("angularDrag", &Rigidbody::_angularDrag);
    t.Field("useGravity", &Rigidbody::_useGravity);
    t.Field("isKinematic", &Rigidbody::_isKinematic);
    t.Field("constraints", &Rigidbody::_constraints);
    t.Field("interpolation", &Rigidbody::_interpolation);
    t.Field("collisionDetectionMode", &Rigidbody::_collisionDetection);
    t.Field("detectCollisions", &Rigidbody::_detectCollisions);
    t.Field("sleepThreshold", &Rigidbody::_sleepThreshold);
}

// Null when there is no body id or no physics system in the world. Callers test for it before they
// use _id, so the setters still work on a disabled component by changing the fields alone.
PhysicsWorld* Rigidbody::Server() const {
    if (!_id.IsValid()) return nullptr;
    PhysicsSystem* system = PhysicsSystem::Find(GetWorld());
    return system ? &system->Server() : nullptr;
}

// ---- lifecycle ------------------------------------------------------------------

void Rigidbody::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::Of(GetWorld());
    system.Track(*this);
    // The field can hold a value that never went through SetMass, so it is checked again here; the
    // negated test also catches NaN. The replacement is stored, so Mass() reports what the body
    // really has.
    if (!(_mass > 0.0f)) {
        LogWarning("Rigidbody on '{}': mass {} is not positive; using 1", Name(), _mass);
        _mass = 1.0f;
    }
    const Transform& t = GetTransform();
    BodyDesc desc;
    desc.type = _isKinematic ? BodyType::Kinematic : BodyType::Dynamic;
    desc.pose = {t.Position(), t.Rotation()};
    desc.mass = _mass;
    desc.useGravity = _useGravity;
    desc.linearDamping = _drag;
    desc.angularDamping = _angularDrag;
    desc.freezePosition = {Has(_constraints, RigidbodyConstraints::FreezePositionX),
                           Has(_constraints, RigidbodyConstraints::FreezePositionY),
                           Has(_constraints, RigidbodyConstraints::FreezePositionZ)};
    desc.freezeRotation = {Has(_constraints, RigidbodyConstraints::FreezeRotationX),
                           Has(_constraints, RigidbodyConstraints::FreezeRotationY),
                           Has(_constraints, RigidbodyConstraints::FreezeRotationZ)};
    desc.continuousCollision = _collisionDetection != CollisionDetectionMode::Discrete;
    desc.userData = InstanceId();
    _id = system.Server().CreateBody(desc);
    // The body was just made at this pose, so this version counts as seen; otherwise the next Sync
    // would teleport it to where it already is.
    _seenVersion = t.Version();
    _moveQueued = false;
    // Colliders here and below (down to the next body) join this one.
    if (_id.IsValid()) system.RehomeColliders(GetGameObject());
}

void Rigidbody::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Find(GetWorld());
    if (!system || !_id.IsValid()) {
        _id = {};
        return;
    }
    // The server takes our colliders with the body: they forget their ids, and those
    // that stay in the world move to the next body up or stand alone.
    std::vector<Collider*> orphans;
    // The search also reaches colliders below a nested Rigidbody; those have another owner and
    // must stay with it. The list is built first because _owner is reset further down.
    for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>(true)) {
        if (c->_owner.Get() == this) orphans.push_back(c);
    }
    if (system->Server().Exists(_id)) system->Server().DestroyBody(_id);
    // From here on Server() gives null for this component, so nothing called below can reach the
    // destroyed body through it.
    _id = {};
    _moveQueued = false;
    // If the object itself is going, its colliders go with it and are not made again. When just
    // this component is disabled or destroyed, the object stays active and its colliders live on
    // without it.
    const bool treeGoes = GetGameObject().IsDestroyPending() || !GetGameObject().ActiveInHierarchy();
    for (Collider* c : orphans) {
        // The old id and owner are dropped before CreatePhysics so that neither is carried into
        // the new shape. Each collider is checked by itself as well, since it may be disabled or
        // about to be destroyed while its object stays.
        c->ForgetId();
        c->_owner.Reset();
        if (!treeGoes && c->IsActiveAndEnabled() && !c->IsDestroyPending()) c->CreatePhysics(*system);
    }
}

// ---- settings ---------------------------------------------------------------------

void Rigidbody::SetMass(float kg) {
    // A refused mass leaves field and body as they were, whereas OnEnable needs some mass to build
    // with and falls back to 1.
    if (!(kg > 0.0f)) {
        LogError("Rigidbody on '{}': mass must be positive, got {}", Name(), kg);
        return;
    }
    _mass = kg;
    if (PhysicsWorld* s = Server()) s->SetMass(_id, kg);
}

void Rigidbody::SetDrag(float drag) {
    // Negative drag becomes 0, and so does NaN, because std::max keeps its first argument when the
    // comparison fails. The server takes both dampings in one call, so the angular one is sent
    // along unchanged.
    _drag = std::max(0.0f, drag);
    if (PhysicsWorld* s = Server()) s->SetDamping(_id, _drag, _angularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(0.0f, drag);
    if (PhysicsWorld* s = Server()) s->SetDamping(_id, _drag, _angularDrag);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (PhysicsWorld* s = Server()) s->SetUseGravity(_id, use);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // The flag has a meaning in kinematic mode only, so either switch starts with it unset.
    _moveQueued = false;
    if (PhysicsWorld* s = Server()) {
        // The transform may have been moved by code since the last step: start from there.
        Sync(*s);
        s->SetKinematic(_id, kinematic);
    }
}

void Rigidbody::PushFreeze() {
    PhysicsWorld* s = Server();
    if (!s) return;
    // All six axes are sent each time, so a flag that was cleared releases its axis just as a set
    // one locks it.
    s->SetFreezePosition(_id, {Has(_constraints, RigidbodyConstraints::FreezePositionX),
                               Has(_constraints, RigidbodyConstraints::FreezePositionY),
                               Has(_constraints, RigidbodyConstraints::FreezePositionZ)});
    s->SetFreezeRotation(_id, {Has(_constraints, RigidbodyConstraints::FreezeRotationX),
                               Has(_constraints, RigidbodyConstraints::FreezeRotationY),
                               Has(_constraints, RigidbodyConstraints::FreezeRotationZ)});
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    // Bits that name no axis are dropped: 127 is stored as 126.
    _constraints = constraints & RigidbodyConstraints::FreezeAll;
    PushFreeze();
}

bool Rigidbody::FreezeRotation() const { return Has(_constraints, RigidbodyConstraints::FreezeRotation); }

void Rigidbody::SetFreezeRotation(bool freeze) {
    // The position bits survive both ways: with FreezePositionY set, 4 becomes 116 on freezing and
    // 4 again on release.
    SetConstraints(freeze ? _constraints | RigidbodyConstraints::FreezeRotation
                          : _constraints & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    if (PhysicsWorld* s = Server()) s->SetContinuousCollision(_id, mode != CollisionDetectionMode::Discrete);
}

void Rigidbody::SetDetectCollisions(bool detect) {
    if (_detectCollisions == detect) return;
    _detectCollisions = detect;
    PhysicsWorld* s = Server();
    if (!s) return;
    // Without a body only the field changes. With one, colliders owned by a nested Rigidbody keep
    // their state.
    for (Collider* c : GetGameObject().GetComponentsInChildren<Collider>(true)) {
        if (c->_owner.Get() == this && c->InWorld()) s->SetEnabled(c->Id(), detect);
    }
}

// ---- motion -----------------------------------------------------------------------

glm::vec3 Rigidbody::Velocity() const {
    PhysicsWorld* s = Server();
    return s ? s->GetVelocity(_id) : glm::vec3(0.0f);
}

// Frozen axes take no velocity, however it is given.
glm::vec3 Rigidbody::Unfrozen(glm::vec3 v, RigidbodyConstraints x, RigidbodyConstraints y,
                              RigidbodyConstraints z) const {
    if (Has(_constraints, x)) v.x = 0.0f;
    if (Has(_constraints, y)) v.y = 0.0f;
    if (Has(_constraints, z)) v.z = 0.0f;
    return v;
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    // A kinematic body ignores this, just as a missing one does. With FreezePositionY set, (1, 2,
    // 3) reaches the server as (1, 0, 3).
    if (PhysicsWorld* s = Server(); s && !_isKinematic)
        s->SetVelocity(_id, Unfrozen(velocity, RigidbodyConstraints::FreezePositionX,
                                     RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
}

glm::vec3 Rigidbody::AngularVelocity() const {
    PhysicsWorld* s = Server();
    return s ? s->GetAngularVelocity(_id) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* s = Server(); s && !_isKinematic)
        s->SetAngularVelocity(_id, Unfrozen(velocity, RigidbodyConstraints::FreezeRotationX,
                                            RigidbodyConstraints::FreezeRotationY,
                                            RigidbodyConstraints::FreezeRotationZ));
}

// Reads the body rather than the transform while there is one, so after code moves the transform
// directly this gives the old place until Sync has run.
glm::vec3 Rigidbody::Position() const {
    PhysicsWorld* s = Server();
    return s ? s->GetPose(_id).position : GetTransform().Position();
}

glm::quat Rigidbody::Rotation() const {
    PhysicsWorld* s = Server();
    return s ? s->GetPose(_id).rotation : GetTransform().Rotation();
}

void Rigidbody::SetPosition(glm::vec3 position) {
    Transform& t = GetTransform();
    t.SetPosition(position);
    if (PhysicsWorld* s = Server()) {
        s->SetPose(_id, {position, s->GetPose(_id).rotation});
        // Marks the write above as seen, so that Sync does not take it for a move by code. Without
        // a body the transform alone is set, and OnEnable starts from it later.
        _seenVersion = t.Version();
        _moveQueued = false;
    }
}

void Rigidbody::SetRotation(glm::quat rotation) {
    Transform& t = GetTransform();
    t.SetRotation(rotation);
    if (PhysicsWorld* s = Server()) {
        s->SetPose(_id, {s->GetPose(_id).position, rotation});
        _seenVersion = t.Version();
        _moveQueued = false;
    }
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    PhysicsWorld* s = Server();
    return s ? s->GetPointVelocity(_id, worldPoint) : glm::vec3(0.0f);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (PhysicsWorld* s = Server()) s->AddForce(_id, force, mode);
}

// The rotation turns body axes into world axes: for a body turned 90 degrees about y, (0, 0, 1)
// becomes (1, 0, 0).
void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
    if (PhysicsWorld* s = Server()) s->AddForceAtPosition(_id, force, worldPosition, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (PhysicsWorld* s = Server()) s->AddTorque(_id, torque, mode);
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (PhysicsWorld* s = Server()) s->AddExplosionForce(_id, force, position, radius, upwardsModifier, mode);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    PhysicsWorld* s = Server();
    if (!s) return;
    if (!_isKinematic) {
        SetPosition(position);
        return;
    }
    // The first move starts from the body's current pose and later ones build on the queued
    // target. MovePosition followed by MoveRotation before a step therefore keeps both, and a
    // second MovePosition replaces only the position.
    if (!_moveQueued) _queuedMove = s->GetPose(_id);
    _queuedMove.position = position;
    _moveQueued = true;
    s->MovePose(_id, _queuedMove);
    if (PhysicsSystem* system = PhysicsSystem::Find(GetWorld())) system->WakeTouching(*this);
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    PhysicsWorld* s = Server();
    if (!s) return;
    if (!_isKinematic) {
        SetRotation(rotation);
        return;
    }
    if (!_moveQueued) _queuedMove = s->GetPose(_id);
    _queuedMove.rotation = rotation;
    // Also makes WantsWriteBack true, which is how the transform of a kinematic body comes to
    // follow the move.
    _moveQueued = true;
    s->MovePose(_id, _queuedMove);
    if (PhysicsSystem* system = PhysicsSystem::Find(GetWorld())) system->WakeTouching(*this);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* s = Server()) s->Sleep(_id);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* s = Server()) s->WakeUp(_id);
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* s = Server();
    return s && s->IsSleeping(_id);
}

// ---- step sync ----------------------------------------------------------------------

void Rigidbody::Sync(PhysicsWorld& server) {
    const Transform& t = GetTransform();
    // Same version: nobody but this class has written the transform since the two last agreed.
    if (t.Version() == _seenVersion) return;
    _seenVersion = t.Version();
    // Moved by code (or by a parent): a teleport, velocity kept.
    server.SetPose(_id, {t.Position(), t.Rotation()});
    // The teleport overrides a queued target, and the next MovePosition starts from the new pose.
    _moveQueued = false;
    if (PhysicsSystem* system = PhysicsSystem::Find(GetWorld())) system->WakeTouching(*this);
}

bool Rigidbody::WantsWriteBack() const {
    PhysicsWorld* s = Server();
    if (!s) return false;
    // A kinematic body normally follows its transform, so it writes back only after a queued move.
    // A sleeping dynamic body has no new pose to give.
    if (_isKinematic) return _moveQueued;
    return !s->IsSleeping(_id);
}

void Rigidbody::WriteBack() {
    PhysicsWorld* s = Server();
    if (!s) return;
    Pose pose = s->GetPose(_id);
    Transform& t = GetTransform();
    t.SetPositionAndRotation(pose.position, pose.rotation);
    // Read after the write, which changes the version; with the older value the next Sync would
    // send the same pose back as a teleport.
    _seenVersion = t.Version();
    _moveQueued = false;
}

}  // namespace engine
