/*
 * Feeds pointer events into one virtual stick and, after each change, publishes its value to the
 * input system and the knob. The player reads that value through its movement action, so the
 * joystick holds no pointer to him.
 */
#include "driving/player/first_person_joystick.hpp"

#include "driving/player/first_person_player.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace game {

void FirstPersonJoystick::OnPointerDown(engine::PointerEventData& eventData) {
    _stick.radius = radius;
    _stick.Press(eventData.pointerId, eventData.position);
    Publish();
}

void FirstPersonJoystick::OnDrag(engine::PointerEventData& eventData) {
    _stick.Drag(eventData.pointerId, eventData.position);
    Publish();
}

void FirstPersonJoystick::OnPointerUp(engine::PointerEventData& eventData) {
    _stick.Lift(eventData.pointerId);
    Publish();
}

void FirstPersonJoystick::Release() {
    _stick.Release();
    Publish();
}

// Otherwise a stick held while its object is switched off would stay deflected in the input
// system.
void FirstPersonJoystick::OnDisable() { Release(); }

void FirstPersonJoystick::Publish() {
    GetWorld().Input().SetVirtualStick(FirstPersonPlayer::kMovementStick, _stick.Value());
    if (engine::RectTransform* k = knob.Get()) k->SetAnchoredPosition(_stick.Value() * radius);
}

}  // namespace game
