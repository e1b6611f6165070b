#pragma once
// The player's cursor preference for mouse play: whether the cursor stays
// free during play (the view then turns only while the right button is held).
// The preference lives in memory for the run; a SettingToggle stores it.
#include "engine/event/event.hpp"

namespace game {

class CursorLocker {
public:
    /// The game never locks the cursor for play itself; LockCursor/UnlockCursor do nothing.
    static constexpr bool DisableThis = true;

    /// True at the start of every run.
    static bool UnlockCursorDuringGameplay();
    /// Stores the preference, announces it, and shows it on the first cursor toggle.
    static void SetNewPreference(bool newPref);
    /// Whether the cursor is hidden now.
    static bool CursorIsLockedNow();
    static void LockCursor();
    static void UnlockCursor();

    static engine::Event<>& OnPreferencesChanged();
};

}  // namespace game
