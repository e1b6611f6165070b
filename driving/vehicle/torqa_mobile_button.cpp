/*
 * Passes pointer presses to the input system as a named virtual button.
 */
#include "driving/vehicle/torqa_mobile_button.hpp"

#include "engine/core/world.hpp"

namespace game {

void Torqa_MobileButton::OnPointerDown(engine::PointerEventData&) { Set(true); }

void Torqa_MobileButton::OnPointerUp(engine::PointerEventData&) { Set(false); }

void Torqa_MobileButton::OnDisable() {
    // Without this release the button would stay pressed after its control is disabled.
    if (_held) Set(false);
}

void Torqa_MobileButton::Set(bool down) {
    _held = down;
    GetWorld().Input().SetVirtualButton(button, down);
}

}  // namespace game
