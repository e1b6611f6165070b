/*
 * Enables the RotateOnCursorPress on the same object only while the cursor locker leaves the
 * cursor unlocked in gameplay. It listens for preference changes while enabled.
 */
#include "frame/cursor_locker_listener.hpp"

#include "engine/core/game_object.hpp"
#include "frame/cursor_locker.hpp"
#include "frame/rotate_on_cursor_press.hpp"

namespace game {

void CursorLockerListener::OnEnable() { CursorLocker::OnPreferencesChanged().Add(this, &CursorLockerListener::OnChange); }

void CursorLockerListener::OnDisable() {
    CursorLocker::OnPreferencesChanged().Remove(this, &CursorLockerListener::OnChange);
}

// Sets the state once without waiting for a preference change.
void CursorLockerListener::Start() { OnChange(); }

void CursorLockerListener::OnChange() {
    if (RotateOnCursorPress* rotate = GetGameObject().GetComponent<RotateOnCursorPress>())
        rotate->SetEnabled(CursorLocker::UnlockCursorDuringGameplay());
}

}  // namespace game
