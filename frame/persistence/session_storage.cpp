/*
 * Keeps the player's session times for the current run and decides whether this start counts as a
 * new session. Stored text enters through LoadDataFromString, which fills the run's record, has
 * InitializeSession count the session, and then raises OnDataLoaded. InitializeSession does
 * nothing before that load, so a query made too early cannot count a session against an empty
 * record. A counted session is written back as JSON through SaveLoad.
 */
#include "frame/persistence/session_storage.hpp"

#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/utilities/time/server_time_manager.hpp"

namespace game {
namespace {

struct SessionState {
    SessionStorageData sessionData;
    bool isLoadedFromServer = false;
    bool isInitialized = false;
    engine::Handle<SessionStorage> instance;
};
SessionState* Run() { return RunState<SessionState>(); }
// Stands in when there is no run, so readers get an empty record; it has static lifetime because
// Data() returns a reference into it.
const SessionState kNoRun;
const SessionState& Peek() {
    const SessionState* run = Run();
    return run ? *run : kNoRun;
}

engine::DateTime NowUtc() { return ServerTimeManager::GetCurrentServerTimeUtc(); }

std::string FormatUtc(const engine::DateTime& utc) { return utc.ToString("o"); }

}  // namespace

SessionStorage* SessionStorage::Instance() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    SessionState& s = RunState<SessionState>(*world);
    // The handle is looked up first; when it no longer resolves, the scenes are searched again.
    if (SessionStorage* found = s.instance.Get()) return found;
    s.instance = world->FindObjectOfType<SessionStorage>();
    return s.instance.Get();
}

engine::Event<>& SessionStorage::OnDataLoaded() {
    static engine::StaticEvent<> event;
    return event;
}

void SessionStorage::LoadDataFromString(std::string_view data) {
    SessionState* run = Run();
    if (!run) return;
    SessionState& s = *run;
    s.sessionData = {};
    if (!data.empty()) {
        if (auto loaded = engine::JsonUtility::FromJson<SessionStorageData>(data, SaveKey)) s.sessionData = *loaded;
    }
    // Set even for empty or unreadable text, because otherwise a new player's first session would
    // never be counted.
    s.isLoadedFromServer = true;
    InitializeSession();
    // Raised after the count, so listeners see the updated record.
    OnDataLoaded().Raise();
}

void SessionStorage::InitializeSession() {
    SessionState* run = Run();
    if (!run) return;
    SessionState& s = *run;
    if (s.isInitialized || !s.isLoadedFromServer) return;
    // Set before the interval check, so a start judged too soon stays uncounted for the rest of
    // the run.
    s.isInitialized = true;
    const engine::DateTime now = NowUtc();
    SessionStorageData& d = s.sessionData;
    if (d.firstSessionUtc.empty()) {
        d.firstSessionUtc = FormatUtc(now);
    } else {
        const std::optional<engine::DateTime> last = ParseUtcString(d.lastSessionUtc);
        // An unreadable last time (a damaged record) counts the session rather than failing.
        if (last) {
            const double elapsed = (now - *last).TotalSeconds();
            // With an interval of 300 s, 23:58 to 00:01 is only 180 s but counts because the UTC
            // date changed; 10:00 to 10:03 does not.
            const bool counted = elapsed >= GetMinSessionInterval() || now.Date() > last->Date();
            // Leaves the last time untouched, so short gaps add up: after 10:00 and an uncounted
            // 10:03, a start at 10:06 is 360 s on and counts.
            if (!counted) return;
        } else if (!d.lastSessionUtc.empty()) {
            engine::LogWarning("Sessions: unreadable last session time '{}', counted anew", d.lastSessionUtc);
        }
    }
    d.lastSessionUtc = FormatUtc(now);
    if (SessionStorage* instance = Instance(); instance && instance->recordAllSessions)
        d.allSessionsUtc.push_back(d.lastSessionUtc);
    SaveToKey();
}

std::string SessionStorage::SaveDataToString() { return engine::JsonUtility::ToJson(Peek().sessionData); }

void SessionStorage::SaveToKey() { SaveLoad::SetString(SaveKey, SaveDataToString()); }

std::optional<engine::DateTime> SessionStorage::ParseUtcString(std::string_view utcString) {
    if (utcString.empty()) return std::nullopt;
    const std::optional<engine::DateTime> parsed =
        engine::DateTime::Parse(utcString, engine::DateTimeStyles::RoundtripKind);
    if (!parsed) return std::nullopt;
    // Both sides of the later subtractions and date comparison must be in UTC.
    return parsed->ToUniversalTime();
}

float SessionStorage::GetMinSessionInterval() {
    SessionStorage* instance = Instance();
    return instance ? instance->minimumSessionIntervalSeconds : 300.f;
}

int SessionStorage::GetDaysSinceFirstSession() {
    InitializeSession();
    const std::optional<engine::DateTime> first = ParseUtcString(Peek().sessionData.firstSessionUtc);
    if (!first) return 0;
    // 47 hours is about 1.96 days and gives 1.
    return static_cast<int>(std::floor((NowUtc() - *first).TotalDays()));
}

double SessionStorage::GetSecondsSinceLastSession() {
    // If this call or an earlier one counted the current run, the result is the time since that
    // count, not since the previous run.
    InitializeSession();
    const std::optional<engine::DateTime> last = ParseUtcString(Peek().sessionData.lastSessionUtc);
    if (!last) return 0;
    return (NowUtc() - *last).TotalSeconds();
}

bool SessionStorage::IsInited() { return Peek().isInitialized; }

const SessionStorageData& SessionStorage::Data() { return Peek().sessionData; }

}  // namespace game
