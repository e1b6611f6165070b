#pragma once
// Test driver for an InputSystem: scripts what a player does between frames.
// Everything is fed through the InputSystem's own event queue, so it takes
// effect at the next BeginFrame exactly as device input would.
#include <glm/vec2.hpp>

#include <map>
#include <string>

#include "engine/input/input_system.hpp"

namespace engine {

class ScriptedInput {
public:
    /// `input` must outlive this helper (keep both in the same test scope).
    explicit ScriptedInput(InputSystem& input) : _input(input) {}
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void Press(Key key) { _input.OnKeyDown(key); }
    void Release(Key key) { _input.OnKeyUp(key); }
    /// Down at the next frame, up at the one after.
    void Tap(Key key);
    /// Moves the mouse to `position`, then presses and releases `button`
    /// (down at the next frame, up at the one after).
    void Click(int button, glm::vec2 position);
    void PressMouse(int button) { _input.OnMouseButton(button, true); }
    void ReleaseMouse(int button) { _input.OnMouseButton(button, false); }
    /// Delta is taken from the last scripted position (initially the origin).
    void MoveMouse(glm::vec2 position);
    void MoveMouseBy(glm::vec2 delta) { MoveMouse(_mouse + delta); }
    void Scroll(glm::vec2 delta) { _input.OnMouseWheel(delta); }

    void TouchBegin(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    /// Lifts the finger where it last was.
    void TouchEnd(int fingerId);
    void TouchCancel(int fingerId);
    /// Begin and end at `position`: Began at the next frame, Ended at the one after.
    void TouchTap(int fingerId, glm::vec2 position);

    void Type(std::string text) { _input.OnTextInput(std::move(text)); }

    /// Runs `count` frames of `dt` seconds.
    void Frames(int count = 1, float dt = 1.0f / 60.0f);

private:
    void Lift(int fingerId, TouchPhase phase);

    InputSystem& _input;
    glm::vec2 _mouse{0.0f};
    std::map<int, glm::vec2> _fingers;
};

}  // namespace engine
