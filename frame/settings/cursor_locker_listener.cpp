/*
 * Copies the cursor preference into the enabled state of a sibling component, at Start and again
 * on each change announced while this component is enabled.
 */
#include "frame/settings/cursor_locker_listener.hpp"

#include "engine/core/game_object.hpp"
#include "frame/settings/cursor_locker.hpp"
#include "frame/settings/rotate_on_cursor_press.hpp"

namespace game {

void CursorLockerListener::OnEnable() {
    _preferencesChanged = CursorLocker::OnPreferencesChanged().Subscribe(this, &CursorLockerListener::OnChange);
}

void CursorLockerListener::OnDisable() {
    _preferencesChanged.Reset();
}

// The event reports changes only, so the preference already in force is applied here.
void CursorLockerListener::Start() { OnChange(); }

void CursorLockerListener::OnChange() {
    if (RotateOnCursorPress* rotate = GetGameObject().GetComponent<RotateOnCursorPress>())
        rotate->SetEnabled(CursorLocker::UnlockCursorDuringGameplay());
}

}  // namespace game
