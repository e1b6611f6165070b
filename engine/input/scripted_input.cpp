/*
 * Turns scripted player actions into InputSystem events, remembering the mouse position and the
 * position of each finger that is down. Those let it work out mouse deltas and lift a finger where
 * it last was. Nothing shows until Frames runs BeginFrame.
 */
#include "engine/input/scripted_input.hpp"

namespace engine {

void ScriptedInput::Tap(Key key) {
    _input.OnKeyDown(key);
    _input.OnKeyUp(key);
}

void ScriptedInput::Click(int button, glm::vec2 position) {
    MoveMouse(position);
    _input.OnMouseButton(button, true);
    _input.OnMouseButton(button, false);
}

void ScriptedInput::MoveMouse(glm::vec2 position) {
    // Uses the old _mouse, so it must run before the update below; otherwise the delta would be
    // zero.
    _input.OnMouseMove(position, position - _mouse);
    _mouse = position;
}

void ScriptedInput::TouchBegin(int fingerId, glm::vec2 position) {
    _fingers[fingerId] = position;
    _input.OnTouch(fingerId, TouchPhase::Began, position);
}

void ScriptedInput::TouchMove(int fingerId, glm::vec2 position) {
    _fingers[fingerId] = position;
    _input.OnTouch(fingerId, TouchPhase::Moved, position);
}

void ScriptedInput::TouchEnd(int fingerId) { Lift(fingerId, TouchPhase::Ended); }
void ScriptedInput::TouchCancel(int fingerId) { Lift(fingerId, TouchPhase::Canceled); }

void ScriptedInput::Lift(int fingerId, TouchPhase phase) {
    auto it = _fingers.find(fingerId);
    // A finger that isn't down is lifted at the origin. The position is copied before the erase
    // invalidates the iterator.
    const glm::vec2 position = it != _fingers.end() ? it->second : glm::vec2(0.0f);
    if (it != _fingers.end()) _fingers.erase(it);
    _input.OnTouch(fingerId, phase, position);
}

void ScriptedInput::TouchTap(int fingerId, glm::vec2 position) {
    TouchBegin(fingerId, position);
    TouchEnd(fingerId);
}

void ScriptedInput::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) _input.BeginFrame(dt);
}

}  // namespace engine
