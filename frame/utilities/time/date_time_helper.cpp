/*
 * Reads the server clock and derives the countdown to midnight and its text from it.
 */
#include "frame/utilities/time/date_time_helper.hpp"

#include "engine/util/number_format.hpp"
#include "frame/utilities/time/server_time_manager.hpp"

namespace game {

engine::DateTime DateTimeHelper::GetCurrentTime() { return ServerTimeManager::GetCurrentServerTime(); }

engine::TimeSpan DateTimeHelper::GetTimeUntilNextDay() {
    // Read once so both operands share one instant: 22:30 leaves 1:30, exact midnight a full day.
    const engine::DateTime now = GetCurrentTime();
    return now.Date().AddDays(1) - now;
}

std::string DateTimeHelper::FormatTimeSpan(engine::TimeSpan timeSpan) {
    return engine::FormatInt(timeSpan.Hours(), 2) + ":" + engine::FormatInt(timeSpan.Minutes(), 2) + ":" +
           engine::FormatInt(timeSpan.Seconds(), 2);
}

}  // namespace game
