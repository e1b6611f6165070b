/*
 * Inverts the switch: on means the cursor is not freed.
 */
#include "frame/settings/cursor_lock_toggle.hpp"

#include "frame/settings/cursor_locker.hpp"

namespace game {

void CursorLockToggle::SwitchLockState(bool newValue) { CursorLocker::SetNewPreference(!newValue); }

}  // namespace game
