#pragma once
// A raycast wheel on the nearest Rigidbody above it: a spring-damper
// suspension along the body's down axis and a tyre that grips within a
// friction circle of its normal load. The wheel is solved by the
// VehicleSystem after every physics step, from the pose that step left, and
// its forces act over the next step, so torques set in any FixedUpdate of a
// step (drive code first, a brake lock after it) are all seen together.
// A disabled wheel takes no part: no forces, and it does not count towards
// the share of the body's mass the other wheels carry.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class Rigidbody;

/// What the wheel stands on after the last step.
struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};
    glm::vec3 sidewaysDir{1.0f, 0.0f, 0.0f};
    /// N pressing the tyre onto the ground.
    float force = 0.0f;
    /// Ground speed of the contact patch along forwardDir and sidewaysDir (m/s).
    float forwardSpeed = 0.0f;
    float sidewaysSpeed = 0.0f;
    BodyId body;
    ColliderId collider;
};

class WheelCollider final : public Component {
public:
    // ---- set-up (scene data) -----------------------------------------------
    /// Metres.
    float radius = 0.35f;
    /// Travel below the wheel's centre point, metres.
    float suspensionDistance = 0.3f;
    /// N per metre of compression and N per m/s of compression speed.
    float suspensionSpring = 35000.0f;
    float suspensionDamper = 4500.0f;
    /// Friction coefficients of the tyre along and across its rolling direction.
    float forwardGrip = 1.0f;
    float sidewaysGrip = 1.0f;
    /// N per m/s of rolling speed lost to the tyre.
    float rollingResistance = 15.0f;
    /// Local point the suspension hangs from.
    glm::vec3 center{0.0f};
    /// Layers the wheel stands on.
    std::uint32_t groundMask = kDefaultRaycastMask;

    // ---- driven every step --------------------------------------------------
    /// N·m driving the wheel forward (negative: backward).
    float motorTorque = 0.0f;
    /// N·m holding the wheel; any size (a very large one just holds to the grip limit).
    float brakeTorque = 0.0f;
    /// Degrees about the body's up axis, positive to the right.
    float steerAngle = 0.0f;

    // ---- results of the last step -------------------------------------------
    bool IsGrounded() const { return _grounded; }
    /// False while in the air.
    bool GetGroundHit(WheelHit& hit) const;
    /// Revolutions per minute from the ground speed (0 in the air).
    float Rpm() const { return _rpm; }
    /// The tyre slid this step: more force was asked of it than its grip gives (a locked
    /// or spinning wheel, or a skid).
    bool IsSliding() const { return _sliding; }
    /// The wheel's centre and its rotation (steer and roll) for drawing.
    void GetWorldPose(glm::vec3& position, glm::quat& rotation) const;
    /// Most force the tyre can pass to the ground now (N), from its normal load.
    float GripLimit() const { return _grounded ? _hit.force * forwardGrip : 0.0f; }

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<WheelCollider>& t);

private:
    friend class VehicleSystem;
    Rigidbody* Body() const;
    /// One solve: raycast, suspension, tyre; `massShare` is the body mass this wheel carries.
    void Solve(PhysicsWorld& server, BodyId body, float massShare, float dt);
    void ClearContact();

    bool _grounded = false;
    bool _sliding = false;
    WheelHit _hit;
    float _compression = 0.0f;
    float _rpm = 0.0f;
    float _spin = 0.0f;  // radians rolled, for drawing
};

}  // namespace engine
