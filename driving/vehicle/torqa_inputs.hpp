#pragma once
// The driver's input of one car, read every frame through its action map:
// W/S/A/D and the arrows, space for the handbrake, and the on-screen pedals,
// handbrake button and steering stick, which set the same actions through
// virtual buttons and a stick. Only a car whose controller takes control
// reads them; a car without driving input brakes by the two no-input flags.
#include <string_view>

#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/input/action_map.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Torqa_Inputs final : public Torqa_MainComponent {
public:
    // Names of the on-screen controls (InputSystem virtual buttons and stick).
    static constexpr std::string_view kThrottleButton = "Throttle";
    static constexpr std::string_view kBrakeButton = "Brake";
    static constexpr std::string_view kSteerLeftButton = "SteerLeft";
    static constexpr std::string_view kSteerRightButton = "SteerRight";
    static constexpr std::string_view kHandbrakeButton = "Handbrake";
    static constexpr std::string_view kSteeringStick = "SteeringWheel";

    /// While the car takes no driving input: pull the handbrake, and press the brake.
    bool handbrakeWhenNoInput = true;
    bool brakeWhenNoInput = false;
    /// Units per second the steering moves towards the stick.
    float steerSpeed = 4.0f;

    /// 0..1, 0..1, -1 (left)..1 (right), 0..1: this frame's input.
    float throttleInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;

    /// Clears the inputs at once.
    void ResetInputs();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<Torqa_Inputs>& t) {
        t.Field("handbrakeWhenNoInput", &Torqa_Inputs::handbrakeWhenNoInput);
        t.Field("brakeWhenNoInput", &Torqa_Inputs::brakeWhenNoInput);
        t.Field("steerSpeed", &Torqa_Inputs::steerSpeed);
    }

private:
    engine::ActionMap _actions;
};

}  // namespace game
