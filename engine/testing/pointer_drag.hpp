#pragma once
// A left-button drag as a player makes it, for any pointer a test drives
// (the scripted input, a window's event queue): press at the start, four
// moves to the end, release, one frame after each step so every stage of a
// drag (begin, move, drop) is seen by the interface.
#include <glm/vec2.hpp>

namespace engine::testing {

/// `pointer` has MoveMouse(glm::vec2), PressMouse(int) and ReleaseMouse(int);
/// `frame()` runs one frame.
template <class Pointer, class RunFrame>
void DragPointer(Pointer& pointer, RunFrame&& frame, glm::vec2 from, glm::vec2 to) {
    pointer.MoveMouse(from);
    frame();
    pointer.PressMouse(0);
    frame();
    for (int i = 1; i <= 4; ++i) {
        pointer.MoveMouse(from + (to - from) * (float(i) / 4.f));
        frame();
    }
    pointer.ReleaseMouse(0);
    frame();
}

}  // namespace engine::testing
