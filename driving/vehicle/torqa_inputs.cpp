/*
 * Turns keys, virtual buttons and the stick into the car's input values. Awake binds the actions
 * that Update reads by name each frame; pedals and handbrake jump between 0 and 1, while steering
 * moves gradually.
 */
#include "driving/vehicle/torqa_inputs.hpp"

#include <algorithm>

#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/world.hpp"

namespace game {

using engine::Key;
using engine::VirtualButton;

void Torqa_Inputs::Awake() {
    _actions.AddButton("Throttle", {Key::W, Key::UpArrow, VirtualButton{std::string(kThrottleButton)}});
    _actions.AddButton("Brake", {Key::S, Key::DownArrow, VirtualButton{std::string(kBrakeButton)}});
    _actions.AddButton("SteerLeft", {Key::A, Key::LeftArrow, VirtualButton{std::string(kSteerLeftButton)}});
    _actions.AddButton("SteerRight", {Key::D, Key::RightArrow, VirtualButton{std::string(kSteerRightButton)}});
    _actions.AddButton("Handbrake", {Key::Space, VirtualButton{std::string(kHandbrakeButton)}});
    _actions.AddVirtualStick("Steering", kSteeringStick);
}

void Torqa_Inputs::ResetInputs() {
    throttleInput = 0.0f;
    brakeInput = 0.0f;
    steerInput = 0.0f;
    handbrakeInput = 0.0f;
}

void Torqa_Inputs::Update() {
    const Torqa_CarController* car = CarController();
    // Resetting here keeps a car that loses control from holding its last throttle or steering
    // value.
    if (!car || !car->canControl || !car->IsActiveAndEnabled()) {
        ResetInputs();
        return;
    }
    const engine::InputSystem& input = GetWorld().Input();
    throttleInput = _actions.IsPressed(input, "Throttle") ? 1.0f : 0.0f;
    brakeInput = _actions.IsPressed(input, "Brake") ? 1.0f : 0.0f;
    handbrakeInput = _actions.IsPressed(input, "Handbrake") ? 1.0f : 0.0f;
    // Left and right pressed together cancel to 0.
    float target = (_actions.IsPressed(input, "SteerRight") ? 1.0f : 0.0f) -
                   (_actions.IsPressed(input, "SteerLeft") ? 1.0f : 0.0f);
    const float stick = _actions.ReadVector2(input, "Steering").x;
    // The stronger of stick and buttons wins; on a tie the buttons' value stays.
    if (std::abs(stick) > std::abs(target)) target = stick;
    // At steerSpeed 4 and a 0.02 s frame the step is 0.08, so centre to full lock takes 13 frames,
    // the last one cut short to land on the target.
    const float step = steerSpeed * GetWorld().Time().deltaTime;
    steerInput += std::clamp(target - steerInput, -step, step);
}

}  // namespace game
