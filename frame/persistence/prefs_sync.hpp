#pragma once
// The catalogue of the game's main preference keys and the collector of their
// pending values for a remote copy of the progress. There is no remote copy:
// the watcher never writes the store, except DeleteKey.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.hpp"

namespace game {

class PrefsSync {
public:
    /// Watched keys in order; keys reported later are appended.
    static const std::vector<std::string>& KeyList();
    /// Appends `key` unless it is already watched.
    static void AddKey(std::string_view key);
    /// Records `value` as the pending value of `key` (watching it); the store is not written.
    static void SaveData(std::string_view key, std::string_view value);
    /// Deletes the key from the preference store (logged).
    static void DeleteKey(std::string_view keyName);
    static void LoadData();

    static void CheckAndSyncKey(std::string_view key);
    static void CheckAndSyncChanged();
    static void QueueChange(std::string_view key, std::string_view value);
    static void FlushBatch();

    static const std::map<std::string, std::string, std::less<>>& PendingToSend();
    static bool FlushInProgress();
    static bool DataLoadRequested();
    /// Raised when remote data has arrived; with no remote copy, never.
    static engine::Event<>& OnDataLoaded();
    static bool& DebugMode();
};

}  // namespace game
