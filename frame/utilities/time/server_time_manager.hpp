#pragma once
// The server's clock as the device's clock plus a stored difference. Without a
// known difference the server time is the local time.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/date_time.hpp"
#include "engine/util/time_span.hpp"

namespace game {

class ServerTimeManager {
public:
    static constexpr std::string_view kDiffKey = "ServerTimeLocalDiffTicks";
    /// Largest difference accepted from a server answer or from the store. A
    /// device clock that is days or weeks wrong is what the difference corrects;
    /// a year is past any real clock error, so beyond it the value is garbage.
    static constexpr engine::TimeSpan kMaxDifference{365, 0, 0, 0};

    /// Local now plus the difference (Local kind).
    static engine::DateTime GetCurrentServerTime();
    /// UTC now plus the difference (Utc kind); the same instant as GetCurrentServerTime.
    static engine::DateTime GetCurrentServerTimeUtc();
    /// The difference in use (zero until one is known).
    static engine::TimeSpan Difference();

    /// Takes a server's date-and-time text (invariant, lenient: ISO or US form; a
    /// zone in the text is honoured, none means the server's local time). Stores
    /// the difference under kDiffKey, half the last request round trip added.
    /// Unparsable text or a difference beyond kMaxDifference is logged and changes nothing.
    static bool LoadServerTime(std::string_view serverTimeStr);
    /// "HH:mm:ss" server time of today to local "HH:mm:ss"; the text unchanged (logged) when unparsable.
    static std::string ConvertServerTimeToLocal(std::string_view serverTimeStr);

    /// Seconds into the current hour of server time.
    static int GetCurrentServerTimeInSeconds();
    /// Seconds of the server day modulo `interval`; `interval` must be positive (else logged, 0).
    static int GetSecondsElapsedForInterval(int interval);
    /// Seconds until the next multiple of `interval` in the server day: 0 at the boundary, never `interval`.
    static int GetSecondsLeftForInterval(int interval);
};

}  // namespace game
