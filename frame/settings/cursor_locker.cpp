/*
 * Keeps the choice whether the cursor is free during play, and spreads each change.
 * SetNewPreference stores the value first, then raises the event, so listeners that read it back
 * get the new one, and last updates the settings switch.
 */
#include "frame/settings/cursor_locker.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/settings/cursor_lock_toggle.hpp"
#include "frame/settings/setting_toggle.hpp"

namespace game {
namespace {

struct CursorPreference {
    bool unlockDuringGameplay = true;
};

}  // namespace

bool CursorLocker::UnlockCursorDuringGameplay() {
    const CursorPreference* p = RunState<CursorPreference>();
    // Without run state the answer is the same as the field's default: unlocked.
    return p ? p->unlockDuringGameplay : true;
}

engine::Event<>& CursorLocker::OnPreferencesChanged() {
    static engine::StaticEvent<> event;
    return event;
}

void CursorLocker::SetNewPreference(bool newPref) {
    CursorPreference* p = RunState<CursorPreference>();
    // Nothing is stored in this case, so no change is announced either.
    if (!p) return;
    p->unlockDuringGameplay = newPref;
    OnPreferencesChanged().Raise();
    engine::World* world = engine::World::Current();
    if (!world) return;
    // The switch shows the opposite of the preference: storing false (held) sets it to true.
    if (CursorLockToggle* toggle = world->FindObjectOfType<CursorLockToggle>())
        if (SettingToggle* setting = toggle->GetGameObject().GetComponent<SettingToggle>())
            setting->UpdateFromOutside(!newPref);
}

bool CursorLocker::CursorIsLockedNow() {
    engine::World* world = engine::World::Current();
    return world && !world->Input().CursorVisible();
}

// Switched off (DisableThis): only RotateOnCursorPress holds the cursor, and only while the button is down.
void CursorLocker::LockCursor() {}
void CursorLocker::UnlockCursor() {}

}  // namespace game
