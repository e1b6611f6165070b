#pragma once
// Source of the current time for DateTime::UtcNow/Now, pinnable by tests.
#include <optional>

#include "engine/util/date_time.hpp"

namespace engine {

class Clock {
public:
    /// The override when set, else the system clock. Utc kind.
    static DateTime UtcNow();
    /// Pins UtcNow until cleared with nullopt (or the next Statics reset).
    /// A Local value is converted to UTC; Unspecified is taken as UTC.
    static void SetNowOverride(std::optional<DateTime> utc);
};

}  // namespace engine
