#pragma once
// The player's first and last session times (and optionally every session
// start), stored as JSON under "Sessions". The start-up loader hands the
// stored text over; the session is counted at most once per run.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/util/date_time.hpp"

namespace game {

struct SessionStorageData {
    /// Round-trip UTC texts (format "o", ending in "Z").
    std::string firstSessionUtc;
    std::string lastSessionUtc;
    std::vector<std::string> allSessionsUtc;

    static void Describe(engine::TypeBuilder<SessionStorageData>& t) {
        t.Field("firstSessionUtc", &SessionStorageData::firstSessionUtc);
        t.Field("lastSessionUtc", &SessionStorageData::lastSessionUtc);
        t.Field("allSessionsUtc", &SessionStorageData::allSessionsUtc);
    }
};

class SessionStorage final : public engine::Component {
public:
    static constexpr std::string_view SaveKey = "Sessions";

    // Scene settings, read from the scene's instance.
    float minimumSessionIntervalSeconds = 300;
    bool recordAllSessions = false;

    /// The first SessionStorage of the loaded scenes, searched while none is known; null when none.
    static SessionStorage* Instance();

    /// Empty or unreadable text gives a fresh record; then the session is counted.
    static void LoadDataFromString(std::string_view data);
    static void InitializeSession();
    static std::string SaveDataToString();
    static void SaveToKey();
    /// A round-trip time text as UTC; nullopt when it cannot be read.
    static std::optional<engine::DateTime> ParseUtcString(std::string_view utcString);
    static float GetMinSessionInterval();
    /// Whole days from the first session to now (server time); 0 without a first session.
    static int GetDaysSinceFirstSession();
    /// Seconds from the last counted session to now (server time); 0 without one.
    static double GetSecondsSinceLastSession();
    static bool IsInited();
    static const SessionStorageData& Data();
    static engine::Event<>& OnDataLoaded();

    static void Describe(engine::TypeBuilder<SessionStorage>& t) {
        t.Field("minimumSessionIntervalSeconds", &SessionStorage::minimumSessionIntervalSeconds);
        t.Field("recordAllSessions", &SessionStorage::recordAllSessions);
    }
};

}  // namespace game
