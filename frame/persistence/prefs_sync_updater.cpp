#include "frame/persistence/prefs_sync_updater.hpp"

#include <string>

#include "frame/persistence/prefs_sync.hpp"

namespace game {

void PrefsSyncUpdater::OnEnable() {
    // Restarted from the first key whenever the component is enabled again.
    StopCoroutine(_poll);
    _poll = StartCoroutine(Poll());
}

void PrefsSyncUpdater::Start() { PrefsSync::LoadData(); }

void PrefsSyncUpdater::OnDisable() {
    StopCoroutine(_poll);
    _poll = {};
}

engine::Routine PrefsSyncUpdater::Poll() {
    co_await engine::NextFrame();
    for (;;) {
        // One key per frame; by index, as the list may grow while the poll runs.
        for (size_t i = 0; i < PrefsSync::KeyList().size(); ++i) {
            if (i > 0) co_await engine::NextFrame();
            PrefsSync::CheckAndSyncKey(std::string(PrefsSync::KeyList()[i]));
        }
        PrefsSync::FlushBatch();
        co_await engine::NextFrame();
        co_await engine::WaitForSecondsRealtime(checkInterval);
    }
}

}  // namespace game
