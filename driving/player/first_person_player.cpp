/*
 * Turns keys, the virtual stick and the mouse into one motor step per frame. Awake binds the
 * inputs and seeds the yaw; Update then reads them and hands everything to the motor, which moves
 * the body and the head.
 */
#include "driving/player/first_person_player.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/settings/sensetive_settings.hpp"

namespace game {

using engine::Key;

void FirstPersonPlayer::Awake() {
    _actions.AddVector2("Movement", {Key::W, Key::S, Key::A, Key::D}, kMovementStick);
    _actions.AddVector2("Movement", {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow});
    if (!head && GetTransform().ChildCount() > 0) head = GetTransform().Children().front();
    const glm::vec3 forward = GetTransform().Forward();
    // Starts the motor at the facing the object was placed with: forward +Z gives 0 degrees, +X
    // gives 90.
    _motor.SetYaw(glm::degrees(std::atan2(forward.x, forward.z)));
}

float FirstPersonPlayer::LookDegreesPerPixel() const {
    const float stored =
        GetWorld().Prefs().GetFloat(SensetiveSettings::kSensitivityKey, kDefaultSensitivity);
    return stored * kDegreesPerPixel;
}

void FirstPersonPlayer::Update() {
    auto* body = GetGameObject().GetComponent<engine::CharacterController>();
    if (!body) return;
    const engine::InputSystem& input = GetWorld().Input();
    const glm::vec2 move = _actions.ReadVector2(input, "Movement");
    glm::vec2 look(0.0f);
    // The mouse delta is already a distance per frame, so it is not multiplied by deltaTime. At
    // the default, 15 * 0.01 turns 0.15 degrees per pixel.
    if (input.CursorLocked() || input.GetMouseButton(1)) look = input.MouseDelta() * LookDegreesPerPixel();
    _motor.settings.walkSpeed = walkSpeed;
    _motor.Step(*body, head.Get(), move, look, engine::Physics::Gravity(GetWorld()), GetWorld().Time().deltaTime);
}

}  // namespace game
