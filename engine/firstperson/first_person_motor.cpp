/*
 * Turns one step of input into a rotation and a single move of the controller. The new yaw is set
 * first, so the walk already follows it. The contacts of that move then decide how the next step
 * chooses its vertical speed.
 */
#include "engine/firstperson/first_person_motor.hpp"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.hpp"
#include "engine/physics/character_controller.hpp"

namespace engine {

void FirstPersonMotor::Step(CharacterController& body, Transform* head, glm::vec2 move, glm::vec2 lookDegrees,
                            glm::vec3 gravity, float dt) {
    _yaw = std::fmod(_yaw + lookDegrees.x, 360.0f);
    // Looking up is negative pitch, so the two limits swap sign and place: 200 degrees up from 0
    // gives -200, cut to -85.
    _pitch = std::clamp(_pitch - lookDegrees.y, -settings.maxPitch, -settings.minPitch);
    Transform& t = body.GetTransform();
    const glm::quat heading = glm::angleAxis(glm::radians(_yaw), glm::vec3(0, 1, 0));
    t.SetRotation(heading);
    if (head) head->SetLocalRotation(glm::angleAxis(glm::radians(_pitch), glm::vec3(1, 0, 0)));

    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    const glm::vec3 walk = (heading * glm::vec3(move.x, 0, move.y)) * settings.walkSpeed;

    // Grounded it only presses gently; in the air gravity builds up to the fastest fall.
    if (_grounded) _verticalSpeed = -settings.groundPress;
    else _verticalSpeed = std::max(_verticalSpeed + gravity.y * dt, -settings.maxFallSpeed);

    const CollisionFlags flags = body.Move((walk + glm::vec3(0, _verticalSpeed, 0)) * dt);
    _grounded = Any(flags & CollisionFlags::Below);
    if (Any(flags & CollisionFlags::Above) && _verticalSpeed > 0.0f) _verticalSpeed = 0.0f;
    if (_grounded) _verticalSpeed = 0.0f;
}

}  // namespace engine
