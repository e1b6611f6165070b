#pragma once
// An on-screen driving control (pedal, steering button, handbrake): held down
// by a finger or the mouse it holds the virtual button of its name, which the
// car's input action map reads like a key.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"

namespace game {

class Torqa_MobileButton final : public engine::Component,
                                 public engine::IPointerDownHandler,
                                 public engine::IPointerUpHandler {
public:
    /// One of Torqa_Inputs' button names ("Throttle", "Brake", "SteerLeft", "SteerRight", "Handbrake").
    std::string button = "Throttle";

    bool Held() const { return _held; }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    /// A control that goes away while held lets go.
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<Torqa_MobileButton>& t) { t.Field("button", &Torqa_MobileButton::button); }

private:
    void Set(bool down);
    bool _held = false;
};

}  // namespace game
