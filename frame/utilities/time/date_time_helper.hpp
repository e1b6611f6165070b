#pragma once
#include <string>

#include "engine/util/date_time.hpp"
#include "engine/util/time_span.hpp"

namespace game {

/// Measures and texts on top of the server clock.
class DateTimeHelper {
public:
    /// The server time (Local kind).
    static engine::DateTime GetCurrentTime();
    /// Until the midnight after the server date.
    static engine::TimeSpan GetTimeUntilNextDay();
    /// "hh:mm:ss" of the span's hour, minute and second components; whole days are not shown.
    static std::string FormatTimeSpan(engine::TimeSpan timeSpan);
};

}  // namespace game
