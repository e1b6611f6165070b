/*
 * Moves an upright capsule through a `CharacterMotor` and keeps the transform in step with it. The
 * motor exists only between `CreatePhysics` and `ReleasePhysics`; without it the setters just
 * store values for the next creation. Control runs both ways: `SyncPhysics` carries outside
 * transform changes to the motor, while `Move` carries the motor's result back to the transform.
 * `_seenVersion` tells the two apart, so it must be refreshed after each position exchange.
 * `SimpleMove` adds falling on top of `Move`, using the flags the last move left.
 */
#include "engine/physics/character_controller.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"

namespace engine {

CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    t.Field("radius", &CharacterController::_radius);
    t.Field("height", &CharacterController::_height);
    t.Field("center", &CharacterController::_center);
    t.Field("stepOffset", &CharacterController::_stepOffset);
    t.Field("slopeLimit", &CharacterController::_slopeLimit);
    t.Field("skinWidth", &CharacterController::_skinWidth);
    t.Field("minMoveDistance", &CharacterController::_minMoveDistance);
}

glm::vec3 CharacterController::WorldCentre() const { return GetTransform().TransformPoint(_center); }

float CharacterController::ScaledRadius() const {
    // Absolute values keep the radius positive under a mirrored scale.
    glm::vec3 s = glm::abs(GetTransform().LossyScale());
    return _radius * std::max(s.x, s.z);
}

float CharacterController::ScaledHeight() const {
    // Never below the scaled diameter: radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5
    // and height 3.
    return std::max(_height * std::abs(GetTransform().LossyScale().y), 2.0f * ScaledRadius());
}

// ---- physics ------------------------------------------------------------------------

std::optional<Shape> CharacterController::MakeShape(bool) const {
    return CapsuleShape{_radius, std::max(_height, 2.0f * _radius), Axis::Y};
}

void CharacterController::CreatePhysics(PhysicsSystem& system) {
    if (_motor) return;
    CharacterDesc desc;
    // The motor's position is the capsule's centre, not the transform's origin.
    desc.position = WorldCentre();
    desc.radius = ScaledRadius();
    desc.height = ScaledHeight();
    desc.stepOffset = _stepOffset;
    desc.slopeLimit = _slopeLimit;
    desc.skinWidth = _skinWidth;
    desc.layer = GetGameObject().Layer();
    desc.userData = InstanceId();
    _motor = std::make_unique<CharacterMotor>(system.Server(), desc);
    AdoptId(_motor->Collider());
    _layer = desc.layer;
    _seenVersion = GetTransform().Version();
    // A new motor has touched nothing yet, so after a rebuild too the controller counts as
    // airborne until its next real move.
    _flags = CollisionFlags::None;
    _fallSpeed = 0.0f;
}

void CharacterController::ReleasePhysics(PhysicsSystem*) {
    _motor.reset();
    AdoptId({});
}

void CharacterController::Rebuild() {
    PhysicsSystem* system = System();
    // While inactive nothing needs replacing; `CreatePhysics` will read the stored settings.
    if (!_motor || !system) return;
    ReleasePhysics(system);
    CreatePhysics(*system);
}

void CharacterController::SyncPhysics(PhysicsSystem&) {
    if (!_motor) return;
    // Checked first, since a rebuild already takes the current position and version and leaves
    // nothing more to sync.
    if (GetGameObject().Layer() != _layer) {
        Rebuild();
        return;
    }
    if (GetTransform().Version() != _seenVersion) {
        // Moved by code: a teleport.
        _motor->SetPosition(WorldCentre());
        _seenVersion = GetTransform().Version();
    }
}

// ---- moving -------------------------------------------------------------------------

CollisionFlags CharacterController::Move(glm::vec3 motion) {
    if (!_motor) {
        LogWarning("CharacterController.Move called on an inactive controller ('{}')", Name());
        return CollisionFlags::None;
    }
    // Picks up a teleport or layer change made since the last sync; otherwise the sweep would
    // start from the old place.
    if (PhysicsSystem* system = System()) SyncPhysics(*system);
    // The old flags stay, so a zero motion on the floor still reports Below.
    if (glm::length(motion) < _minMoveDistance) {
        _velocity = glm::vec3(0.0f);
        return _flags;
    }
    glm::vec3 before = _motor->GetPosition();
    std::uint32_t bits = _motor->Move(motion);
    glm::vec3 after = _motor->GetPosition();
    Transform& t = GetTransform();
    // Adds the difference because the motor tracks the centre: if that goes from y 1 to 1.5, a
    // transform at 0 goes to 0.5.
    t.SetPosition(t.Position() + (after - before));
    // Without this the next sync would take the controller's own write for a teleport.
    _seenVersion = t.Version();
    CollisionFlags flags = CollisionFlags::None;
    if (bits & kCollidedSides) flags = flags | CollisionFlags::Sides;
    if (bits & kCollidedAbove) flags = flags | CollisionFlags::Above;
    if (bits & kCollidedBelow) flags = flags | CollisionFlags::Below;
    _flags = flags;
    float dt = GetWorld().Time().deltaTime;
    // Uses the distance really covered, so walking against a wall gives no speed into it; a zero
    // deltaTime must not divide.
    _velocity = dt > 0.0f ? (after - before) / dt : glm::vec3(0.0f);
    return flags;
}

bool CharacterController::SimpleMove(glm::vec3 speed) {
    if (!_motor) {
        LogWarning("CharacterController.SimpleMove called on an inactive controller ('{}')", Name());
        return false;
    }
    float dt = GetWorld().Time().deltaTime;
    PhysicsSystem* system = System();
    float gravity = system ? system->Server().Gravity().y : -9.81f;
    // Grounded it only reports ground within a probe below its feet: keep pressing
    // down, or it would hover there and drift down by a hair each frame.
    constexpr float kStickSpeed = 2.0f;
    // With gravity -9.81 and a deltaTime of 0.02, a fall from rest reaches -0.1962 m/s in the
    // first frame. On the ground the speed is reset to -2, which presses down 0.04 m per frame,
    // and a fall off a ledge starts from there.
    _fallSpeed = IsGrounded() ? -kStickSpeed : _fallSpeed + gravity * dt;
    Move(glm::vec3(speed.x * dt, _fallSpeed * dt, speed.z * dt));
    return IsGrounded();
}

bool CharacterController::IsGrounded() const { return Any(_flags & CollisionFlags::Below); }

// ---- settings -----------------------------------------------------------------------

void CharacterController::SetRadius(float radius) {
    if (!(radius > 0.0f)) {
        LogError("CharacterController on '{}': radius must be positive, got {}", Name(), radius);
        return;
    }
    _radius = radius;
    Rebuild();
}

void CharacterController::SetHeight(float height) {
    _height = std::max(0.0f, height);
    Rebuild();
}

void CharacterController::SetCenter(glm::vec3 center) {
    _center = center;
    if (_motor) {
        // Shifting the centre needs no new capsule, so the flags and fall speed survive, unlike
        // after a change of radius or height.
        _motor->SetPosition(WorldCentre());
        _seenVersion = GetTransform().Version();
    }
}

void CharacterController::SetStepOffset(float stepOffset) {
    _stepOffset = std::max(0.0f, stepOffset);
    // The running motor takes this directly, without a rebuild.
    if (_motor) _motor->SetStepOffset(_stepOffset);
}

void CharacterController::SetSlopeLimit(float degrees) {
    _slopeLimit = std::clamp(degrees, 0.0f, 90.0f);
    if (_motor) _motor->SetSlopeLimit(_slopeLimit);
}

void CharacterController::SetSkinWidth(float skinWidth) {
    _skinWidth = std::max(0.0f, skinWidth);
    Rebuild();
}

// The scale argument goes unused because the scaled helpers read the transform themselves.
std::optional<glm::vec3> CharacterController::ClosestPointLocal(glm::vec3 local, glm::vec3) const {
    // Upright whatever the transform's rotation: work in world axes.
    glm::vec3 world = GetTransform().Rotation() * local;
    float r = ScaledRadius();
    float half = std::max(0.0f, 0.5f * ScaledHeight() - r);
    glm::vec3 onSegment(0.0f, std::clamp(world.y, -half, half), 0.0f);
    glm::vec3 out = world - onSegment;
    float len = glm::length(out);
    glm::vec3 result = len <= r ? world : onSegment + out * (r / len);
    // Back to the object's axes, undoing the rotation applied at the start.
    return glm::inverse(GetTransform().Rotation()) * result;
}

}  // namespace engine
