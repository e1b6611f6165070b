#pragma once
// The walking player in first person: a capsule on the engine's character
// controller that walks with W/A/S/D, the arrows or the on-screen joystick
// (the "Movement" stick), falls under gravity, takes steps and slopes, and
// looks with the mouse while the cursor is locked (or while the right button
// is held), at the look sensitivity stored by the settings ("SensetiveSound").
// Its head's camera is the main camera while on foot.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/firstperson/first_person_motor.hpp"
#include "engine/input/action_map.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class FirstPersonPlayer final : public engine::Component {
public:
    /// The on-screen joystick's stick (InputSystem virtual stick).
    static constexpr std::string_view kMovementStick = "Movement";
    /// Degrees of turn per pixel of mouse movement per unit of the stored sensitivity.
    static constexpr float kDegreesPerPixel = 0.01f;
    /// The sensitivity when the settings never stored one (the desktop default).
    static constexpr float kDefaultSensitivity = 15.0f;

    /// m/s.
    float walkSpeed = 4.0f;
    /// The head: carries the on-foot camera and takes the pitch. Unset: the first child.
    engine::Handle<engine::Transform> head;

    /// Degrees per pixel now, from the stored setting.
    float LookDegreesPerPixel() const;
    const engine::FirstPersonMotor& Motor() const { return _motor; }

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<FirstPersonPlayer>& t) {
        t.Field("walkSpeed", &FirstPersonPlayer::walkSpeed);
        t.Field("head", &FirstPersonPlayer::head);
    }

private:
    engine::FirstPersonMotor _motor;
    engine::ActionMap _actions;
};

}  // namespace game
