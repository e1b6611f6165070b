/*
 * Derives server time by adding one signed difference to the device clock. The difference comes
 * from a server answer or, failing that, from the preference store, which is read at most once per
 * run state; both sources must pass the same bounds check. The time getters and interval helpers
 * build on that value, and a newly accepted answer replaces both the stored text and the in-memory
 * copies.
 */
#include "frame/utilities/time/server_time_manager.hpp"

#include <string>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/number_format.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "monetization/platform/post_utils.hpp"

namespace game {
namespace {

// `serverLocalDifference` is what the clock getters use; `cachedDifferenceTicks` is meaningful
// just while `hasValidCachedDifference` is set and serves the text conversion. LoadServerTime must
// update both, or the two would disagree.
struct ServerTimeState {
    engine::TimeSpan serverLocalDifference;
    bool isInitialized = false;
    bool storedRead = false;
    bool hasValidCachedDifference = false;
    int64_t cachedDifferenceTicks = 0;
};
ServerTimeState* Run() { return RunState<ServerTimeState>(); }

// Compared without negating: the stored ticks may be INT64_MIN.
bool WithinBounds(engine::TimeSpan difference) {
    const int64_t limit = ServerTimeManager::kMaxDifference.Ticks();
    // Both ends are included, so a difference of exactly 365 days passes.
    return difference.Ticks() >= -limit && difference.Ticks() <= limit;
}

// Needs a live world, because the current world's store is read directly; both callers come here
// with a non-null run state.
void ReadStoredDifferenceOnce(ServerTimeState& s) {
    if (s.storedRead) return;
    // Set before the read, so that absent, unparsable or out-of-range text is not parsed and
    // logged again on later calls.
    s.storedRead = true;
    engine::World* world = engine::World::Current();
    const std::string text = world->Prefs().GetString(ServerTimeManager::kDiffKey, "");
    s.hasValidCachedDifference = false;
    if (text.empty()) return;
    const std::optional<long long> ticks = engine::ParseInt64(text);
    if (!ticks) return;
    if (!WithinBounds(engine::TimeSpan(*ticks))) {
        engine::LogError("Stored server time difference out of range, ignored: {}", text);
        return;
    }
    s.cachedDifferenceTicks = *ticks;
    s.hasValidCachedDifference = true;
}

// No world: no stored difference to know of, so the local clock.
engine::TimeSpan CurrentDifference() {
    ServerTimeState* run = Run();
    if (!run) return {};
    ServerTimeState& s = *run;
    // The first use in a run settles the difference; absent or rejected stored text settles it at
    // zero until LoadServerTime succeeds.
    if (!s.isInitialized) {
        ReadStoredDifferenceOnce(s);
        s.serverLocalDifference =
            s.hasValidCachedDifference ? engine::TimeSpan(s.cachedDifferenceTicks) : engine::TimeSpan();
        s.isInitialized = true;
    }
    return s.serverLocalDifference;
}

}  // namespace

engine::DateTime ServerTimeManager::GetCurrentServerTime() { return GetCurrentServerTimeUtc().ToLocalTime(); }

engine::DateTime ServerTimeManager::GetCurrentServerTimeUtc() { return engine::DateTime::UtcNow() + CurrentDifference(); }

engine::TimeSpan ServerTimeManager::Difference() { return CurrentDifference(); }

// Parsing, bounds and run state are checked before the first write, so a failure leaves the old
// difference in force. With the device at 10:00:00, the text 11:00:00 and a 300 ms ping, the
// difference becomes 1 h plus 150 ms.
bool ServerTimeManager::LoadServerTime(std::string_view serverTimeStr) {
    const std::optional<engine::DateTime> parsed = engine::DateTime::Parse(serverTimeStr);
    if (!parsed) {
        engine::LogError("Failed to parse server time: {}", serverTimeStr);
        return false;
    }
    // Parse gives local time (a zoned text is converted), so the two ticks compare directly.
    const engine::TimeSpan difference =
        (*parsed - engine::DateTime::Now()) + engine::TimeSpan::FromMilliseconds(PostUtils::LastPingMS / 2);
    if (!WithinBounds(difference)) {
        engine::LogError("Server time {} is {:.1f} h from the local clock, more than allowed; ignored",
                         serverTimeStr, difference.TotalHours());
        return false;
    }
    // Checked ahead of the store write, which uses the current world without a test of its own.
    ServerTimeState* run = Run();
    if (!run) {
        engine::LogError("ServerTimeManager: no live world to store the server time difference in");
        return false;
    }
    engine::World::Current()->Prefs().SetString(kDiffKey, std::to_string(difference.Ticks()));
    ServerTimeState& s = *run;
    s.serverLocalDifference = difference;
    s.cachedDifferenceTicks = difference.Ticks();
    s.hasValidCachedDifference = true;
    s.isInitialized = true;
    s.storedRead = true;  // the stored text is now ours; reading it later would change nothing
    return true;
}

std::string ServerTimeManager::ConvertServerTimeToLocal(std::string_view serverTimeStr) {
    // ParseExact fills the missing date from today (local).
    const std::optional<engine::DateTime> parsed = engine::DateTime::ParseExact(serverTimeStr, "HH:mm:ss");
    if (!parsed) {
        engine::LogError("Failed to parse server time: {}", serverTimeStr);
        return std::string(serverTimeStr);
    }
    engine::TimeSpan stored;
    if (ServerTimeState* run = Run()) {
        ReadStoredDifferenceOnce(*run);
        if (run->hasValidCachedDifference) stored = engine::TimeSpan(run->cachedDifferenceTicks);
    }
    const engine::DateTime today = engine::DateTime::Today();
    // Subtracting from a full date lets the result cross midnight: "00:30:00" with a difference of
    // one hour gives "23:30:00". The date itself is dropped from the output.
    return (today + parsed->TimeOfDay() - stored).ToString("HH:mm:ss");
}

int ServerTimeManager::GetCurrentServerTimeInSeconds() {
    const engine::DateTime now = GetCurrentServerTime();
    // The hour is left out, so the result runs from 0 to 3599.
    return now.Minute() * 60 + now.Second();
}

int ServerTimeManager::GetSecondsElapsedForInterval(int interval) {
    if (interval <= 0) {
        engine::LogError("GetSecondsElapsedForInterval: the interval must be positive, got {}", interval);
        return 0;
    }
    const engine::DateTime now = GetCurrentServerTime();
    // Ranges from 0 to 86399 and starts again at midnight, so an interval that does not divide
    // 86400 has its last stretch cut short.
    const int s = now.Hour() * 3600 + now.Minute() * 60 + now.Second();
    return s % interval;
}

int ServerTimeManager::GetSecondsLeftForInterval(int interval) {
    // Tested here as well as in the helper, because the modulo below would otherwise divide by
    // zero.
    if (interval <= 0) {
        engine::LogError("GetSecondsLeftForInterval: the interval must be positive, got {}", interval);
        return 0;
    }
    // The outer modulo turns a full interval into 0 at the boundary: with 3600, elapsed 0 gives
    // 3600 % 3600 = 0, while elapsed 3570 gives 30.
    return (interval - GetSecondsElapsedForInterval(interval)) % interval;
}

}  // namespace game
