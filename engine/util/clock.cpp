/*
 * Gives the current UTC time as ticks of 100 ns: a pinned value if one is set, else the system
 * clock. Both methods share the pin, which a reset of statics clears.
 */
#include "engine/util/clock.hpp"

#include <chrono>

#include "engine/base/statics.hpp"

namespace engine {
namespace {
std::optional<DateTime>& NowOverride() {
    static ResettableStatic<std::optional<DateTime>> value;
    return *value;
}
}  // namespace

DateTime Clock::UtcNow() {
    if (const auto& pinned = NowOverride()) return *pinned;
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    // Counted from 1970, hence the epoch ticks added below.
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::kUnixEpochTicks + sinceEpoch.count(), DateTimeKind::Utc);
}

void Clock::SetNowOverride(std::optional<DateTime> utc) {
    if (utc) utc = DateTime::SpecifyKind(utc->Kind() == DateTimeKind::Local ? utc->ToUniversalTime() : *utc,
                                         DateTimeKind::Utc);
    NowOverride() = utc;
}

}  // namespace engine
