/*
 * Turns floating-point amounts into whole ticks and prints spans as text. The unit factories and
 * the scaling operators compute in double and then pass through FromDoubleTicks, the one place
 * that rounds and checks the range. ToString works in integers throughout, so every tick shows in
 * its output.
 */
#include "engine/util/time_span.hpp"

#include <cmath>

#include "engine/base/log.hpp"

namespace engine {
namespace {

TimeSpan FromDoubleTicks(double ticks) {
    // NaN would fail both range tests below, and casting it to an integer is undefined.
    if (std::isnan(ticks)) {
        LogWarning("TimeSpan from NaN; using zero");
        return TimeSpan();
    }
    const double rounded = std::round(ticks);
    // 2^63 is exactly representable; anything at or past it cannot be held.
    if (rounded >= 9223372036854775807.0) {
        LogWarning("TimeSpan of {} ticks is out of range; clamped", ticks);
        return TimeSpan::MaxValue();
    }
    // As a double this literal is -2^63, which int64_t can hold, so only values below it are
    // clamped; the upper test must also reject 2^63 itself.
    if (rounded < -9223372036854775807.0) {
        LogWarning("TimeSpan of {} ticks is out of range; clamped", ticks);
        return TimeSpan::MinValue();
    }
    return TimeSpan(static_cast<int64_t>(rounded));
}

// Needs v from 0 to 99; 7 gives "07".
void AppendTwo(std::string& s, int64_t v) {
    s.push_back(static_cast<char>('0' + v / 10));
    s.push_back(static_cast<char>('0' + v % 10));
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms) { return FromDoubleTicks(ms * kTicksPerMillisecond); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return FromDoubleTicks(seconds * kTicksPerSecond); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return FromDoubleTicks(minutes * kTicksPerMinute); }
TimeSpan TimeSpan::FromHours(double hours) { return FromDoubleTicks(hours * kTicksPerHour); }
TimeSpan TimeSpan::FromDays(double days) { return FromDoubleTicks(days * kTicksPerDay); }

TimeSpan TimeSpan::operator*(double factor) const { return FromDoubleTicks(static_cast<double>(_ticks) * factor); }
// A zero divisor gives infinity, which clamps, or NaN when the span is zero too, which becomes
// zero.
TimeSpan TimeSpan::operator/(double divisor) const { return FromDoubleTicks(static_cast<double>(_ticks) / divisor); }

std::string TimeSpan::ToString(std::string_view format) const {
    if (format != "c" && format != "t" && format != "T") {
        LogError("TimeSpan format '{}' is not supported", format);
        return {};
    }
    // Magnitude in unsigned so MinValue does not overflow on negation.
    const bool negative = _ticks < 0;
    const uint64_t mag = negative ? 0ULL - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
    const auto perDay = static_cast<uint64_t>(kTicksPerDay);
    const uint64_t days = mag / perDay;
    const uint64_t rest = mag % perDay;
    const auto hours = static_cast<int64_t>(rest / kTicksPerHour);
    const auto minutes = static_cast<int64_t>(rest / kTicksPerMinute % 60);
    const auto seconds = static_cast<int64_t>(rest / kTicksPerSecond % 60);
    const auto fraction = static_cast<int64_t>(rest % kTicksPerSecond);

    std::string s;
    if (negative) s.push_back('-');
    if (days > 0) {
        s += std::to_string(days);
        s.push_back('.');
    }
    AppendTwo(s, hours);
    s.push_back(':');
    AppendTwo(s, minutes);
    s.push_back(':');
    AppendTwo(s, seconds);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        s.push_back('.');
        // The fraction is below 10,000,000, so it has at most seven digits. One millisecond is
        // 10000 ticks, five digits, so two zeros go in front and it prints as .0010000.
        s.append(7 - digits.size(), '0');
        s += digits;
    }
    return s;
}

}  // namespace engine
