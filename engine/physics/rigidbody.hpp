#pragma once
// A body moved by the physics world: its object's transform follows it after
// every step, and colliders on the object and its children (down to the next
// Rigidbody) are its shape. The body exists while the component is enabled and
// its object active; it is made at the transform's pose with no velocity. The
// body's origin is the object's origin (it is also its centre of mass).
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class PhysicsSystem;

/// Axes a body may not move along or turn about (world axes), in the classic bit values.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~int(a) & int(RigidbodyConstraints::FreezeAll));
}

/// Kept for data; poses are written at the fixed steps only.
enum class RigidbodyInterpolation : int { None = 0, Interpolate = 1, Extrapolate = 2 };

/// Anything but Discrete turns on swept collision (so thrown items do not tunnel).
enum class CollisionDetectionMode : int { Discrete = 0, Continuous = 1, ContinuousDynamic = 2, ContinuousSpeculative = 3 };

class Rigidbody final : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float kg);
    /// Per second (velocity *= 1 / (1 + dt * drag) each step).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    /// Kinematic: moved only by its transform (a teleport) or MovePosition/MoveRotation,
    /// never by forces; it pushes dynamic bodies and is not pushed back.
    bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    /// All three rotation axes frozen.
    bool FreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    RigidbodyInterpolation Interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation mode) { _interpolation = mode; }
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    /// Off: the body's colliders leave the world (no contacts and no query hits) until it is on again.
    bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool detect);
    /// Kept for data: the server decides when bodies sleep.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold) { _sleepThreshold = threshold; }

    /// m/s, world axes. Zero while the body is not in the world; setting it then is ignored.
    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    /// rad/s about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    /// The body's pose; setting it teleports the body and its transform.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 WorldCenterOfMass() const { return Position(); }
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    // Forces reach dynamic bodies only and wake them (see ForceMode for units).
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// The force in the body's own axes.
    void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes away from `position` with force * (1 - d / radius), d the distance to the
    /// body's nearest collider surface; nothing beyond radius; radius 0 reaches everywhere
    /// at full force. The push is aimed from `position` lowered by upwardsModifier.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /// Kinematic: carried there during the next step, pushing what is in the way (a
    /// moving platform). Dynamic: a teleport.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    /// The server body; none while the component is not in the world.
    BodyId Id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Rigidbody>& t);

private:
    friend class PhysicsSystem;

    PhysicsWorld* Server() const;
    void PushFreeze();
    glm::vec3 Unfrozen(glm::vec3 v, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) const;
    /// After the step: the body's pose into the transform (dynamic bodies, kinematic moves).
    bool WantsWriteBack() const;
    void WriteBack();
    /// Before the step: a transform moved by code teleports the body.
    void Sync(PhysicsWorld& server);

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;
    bool _detectCollisions = true;
    float _sleepThreshold = 0.005f;

    BodyId _id;
    std::uint64_t _seenVersion = 0;
    bool _moveQueued = false;  // a kinematic MovePosition/MoveRotation waits for the step
    Pose _queuedMove;
};

}  // namespace engine
