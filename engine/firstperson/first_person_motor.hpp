#pragma once
// Walking and looking for a first-person body on a CharacterController: the
// move input turns into a walk along the ground in the body's heading, gravity
// pulls while it is off the ground, steps and slopes are the controller's,
// and the look input turns the body (yaw) and its head (pitch, clamped).
#include <glm/glm.hpp>

namespace engine {

class CharacterController;
class Transform;

struct FirstPersonSettings {
    /// m/s at full stick.
    float walkSpeed = 4.0f;
    /// Fastest fall, m/s.
    float maxFallSpeed = 50.0f;
    /// Downward speed kept while on the ground, so it follows slopes and steps down.
    float groundPress = 2.0f;
    /// Degrees the head may look down (negative) and up.
    float minPitch = -85.0f;
    float maxPitch = 85.0f;
};

class FirstPersonMotor {
public:
    FirstPersonSettings settings;

    /// One step of `dt` seconds. `move`: x right, y forward, each -1..1 (longer is cut to 1).
    /// `lookDegrees`: x turns right, y looks up. `head` (may be null) takes the pitch as its
    /// local rotation; the controller's transform takes the yaw. `gravity` in m/s².
    void Step(CharacterController& body, Transform* head, glm::vec2 move, glm::vec2 lookDegrees, glm::vec3 gravity,
              float dt);

    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }
    void SetYaw(float degrees) { _yaw = degrees; }
    /// m/s, negative while falling.
    float VerticalSpeed() const { return _verticalSpeed; }
    bool IsGrounded() const { return _grounded; }

private:
    float _yaw = 0.0f;
    float _pitch = 0.0f;
    float _verticalSpeed = 0.0f;
    bool _grounded = false;
};

}  // namespace engine
