/*
 * Watches a list of preference keys and gathers the text of their values as a batch of pending
 * changes. CheckAndSyncKey reads one key and compares it with lastSynced, QueueChange keeps the
 * newest text, and FlushBatch marks the batch as under way. These functions share one
 * PrefsSyncState, taken from the current run or, without one, from a scratch instance. Nothing
 * here fills lastSynced, so a checked key is queued each time, even with an empty value.
 */
#include "frame/persistence/prefs_sync.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"

namespace game {
namespace {

std::vector<std::string> InitialKeys() {
    // "ElapsedDaySeconds" stands twice, as it always has.
    return {"coins",
            "levels",
            "CurrentDay",
            "ElapsedDaySeconds",
            "IsDayRunning",
            "YesterdayIncomeMoney",
            "YesterdayIncomeExp",
            "ElapsedDaySeconds",
            "tuning_car_details",
            "Order_Day_Key",
            "Order_Hour_Key",
            "Current_Order_For_Level",
            "Active_Tuning_Order_Key",
            "StaticItems",
            "DynamicItems",
            "PlayerVehicleID",
            "first_launch_v1",
            "TutorialStage",
            "Tutorial_Complete",
            "TutorialStage_Repair",
            "Tutorial_Complete_Repair",
            "TutorialStage_Tuning",
            "Tutorial_Complete_Tuning",
            "Spoiler_Key",
            "Decor_Key",
            "DeliveryOrders",
            "warehouse_slots"};
}

struct PrefsSyncState {
    std::vector<std::string> keyList = InitialKeys();
    // std::less<> lets find take a string_view without building a std::string first.
    std::map<std::string, std::string, std::less<>> lastSynced;
    std::map<std::string, std::string, std::less<>> pendingToSend;
    bool flushInProgress = false;
    bool dataLoadRequested = false;
    bool debugMode = false;
};
// Without a world there is nothing to watch; the catalogue then reads as its start.
PrefsSyncState* Run() { return RunState<PrefsSyncState>(); }
PrefsSyncState& Scratch() {
    static engine::ResettableStatic<PrefsSyncState> scratch;
    return *scratch;
}
// Gives a usable state in either case, so callers need no null check.
PrefsSyncState& S() {
    PrefsSyncState* run = Run();
    return run ? *run : Scratch();
}

}  // namespace

const std::vector<std::string>& PrefsSync::KeyList() { return S().keyList; }

void PrefsSync::AddKey(std::string_view key) {
    std::vector<std::string>& keys = S().keyList;
    // Only additions are checked: a key that stands twice in the starting list stays there twice.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
}

void PrefsSync::SaveData(std::string_view key, std::string_view value) {
    AddKey(key);
    // The last value wins: saving "1" and then "2" leaves one entry, "2".
    S().pendingToSend.insert_or_assign(std::string(key), std::string(value));
}

void PrefsSync::DeleteKey(std::string_view keyName) {
    engine::LogInfo("DELETING KEY: {}", keyName);
    // Only the store is changed. The key stays watched, and a value already pending for it is
    // kept.
    if (engine::World* world = engine::World::Current()) world->Prefs().DeleteKey(keyName);
}

void PrefsSync::LoadData() {
    // No remote copy to load from: the request is only noted.
    S().dataLoadRequested = true;
}

void PrefsSync::CheckAndSyncKey(std::string_view key) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    const engine::PrefStore& prefs = world->Prefs();
    std::string value;
    // Zero serves as "not this type", so the reads go integer, float, text. A stored 7 gives "7";
    // a stored float 0.5 reads as integer 0 and then gives "0.5"; a stored integer 0 fails both
    // tests and ends as the empty text. NaN also falls through to the text, since its comparison
    // is false.
    if (const int i = prefs.GetInt(key, 0); i != 0) {
        value = std::to_string(i);
    } else if (const float f = prefs.GetFloat(key, 0.f); std::fabs(f) > std::numeric_limits<float>::denorm_min()) {
        value = SaveLoad::FloatToText(f);
    } else {
        value = prefs.GetString(key, "");
    }
    const PrefsSyncState& s = S();
    const auto it = s.lastSynced.find(key);
    // A key without an entry counts as changed, whatever its value.
    if (it == s.lastSynced.end() || it->second != value) QueueChange(key, value);
}

void PrefsSync::CheckAndSyncChanged() {
    // By index: the list may grow while it is read.
    for (size_t i = 0; i < S().keyList.size(); ++i) CheckAndSyncKey(std::string(S().keyList[i]));
}

void PrefsSync::QueueChange(std::string_view key, std::string_view value) {
    S().pendingToSend.insert_or_assign(std::string(key), std::string(value));
}

void PrefsSync::FlushBatch() {
    PrefsSyncState& s = S();
    // Once a flush has begun, later calls return here, while QueueChange can still add to the
    // pending values.
    if (s.flushInProgress || s.pendingToSend.empty()) return;
    s.flushInProgress = true;
    // The batch would go to the remote copy here; with none, the pending values stay.
}

const std::map<std::string, std::string, std::less<>>& PrefsSync::PendingToSend() { return S().pendingToSend; }
bool PrefsSync::FlushInProgress() { return S().flushInProgress; }
bool PrefsSync::DataLoadRequested() { return S().dataLoadRequested; }
bool& PrefsSync::DebugMode() { return S().debugMode; }

engine::Event<>& PrefsSync::OnDataLoaded() {
    static engine::StaticEvent<> event;
    return event;
}

}  // namespace game
