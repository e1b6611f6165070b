/*
 * Locks and hides the cursor in the frame the right button goes down and undoes both when it comes
 * up, touching nothing in between.
 */
#include "frame/settings/rotate_on_cursor_press.hpp"

#include "engine/core/world.hpp"

namespace game {

void RotateOnCursorPress::Update() {
    constexpr int kRightButton = 1;
    engine::InputSystem& input = GetWorld().Input();
    if (input.GetMouseButtonDown(kRightButton)) {
        input.SetCursorLocked(true);
        input.SetCursorVisible(false);
    }
    if (input.GetMouseButtonUp(kRightButton)) {
        input.SetCursorLocked(false);
        input.SetCursorVisible(true);
    }
}

}  // namespace game
