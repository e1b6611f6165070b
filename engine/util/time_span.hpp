/*
 * Holds a duration as one signed 64-bit tick count, which the constructors, factories and
 * arithmetic produce and the accessors read back. Building from integers and adding or subtracting
 * spans stays in integer arithmetic, while amounts given as double go through a rounding and
 * clamping conversion. Apart from the compound assignments, the operators return a new value and
 * leave their operands alone.
 */
#pragma once
// Signed duration in 100 ns ticks, the unit DateTime counts in.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    // Each larger unit builds on a smaller one in 64 bits, so products with int arguments are
    // computed in 64 bits as well.
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
    // The number of arguments decides what the first one means: three start with hours, four or
    // more with days. The parts are summed, so they may be negative or exceed their usual range:
    // (1, 90, 0) is 2.5 hours.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                 seconds * kTicksPerSecond + milliseconds * kTicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }

    // Rounded to the nearest tick; NaN gives zero and out-of-range values
    // clamp to Min/MaxValue, both with a warning.
    static TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr int64_t Ticks() const { return _ticks; }
    // Components truncate toward zero and share the span's sign.
    constexpr int Days() const { return static_cast<int>(_ticks / kTicksPerDay); }
    // The remainder keeps the sign of the tick count: -90 minutes gives Hours() -1 and Minutes()
    // -30.
    constexpr int Hours() const { return static_cast<int>((_ticks / kTicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((_ticks / kTicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((_ticks / kTicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((_ticks / kTicksPerMillisecond) % 1000); }

    // The whole span in one unit, fraction included: 90 minutes has Hours() 1 but TotalHours()
    // 1.5. Past 2^53 ticks the conversion to double can lose the lowest digits.
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / kTicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / kTicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / kTicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / kTicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / kTicksPerMillisecond; }

    constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    // Plain 64-bit arithmetic without clamping, so the caller must keep results within
    // Min/MaxValue.
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
    constexpr TimeSpan& operator+=(TimeSpan o) { _ticks += o._ticks; return *this; }
    constexpr TimeSpan& operator-=(TimeSpan o) { _ticks -= o._ticks; return *this; }
    TimeSpan operator*(double factor) const;
    TimeSpan operator/(double divisor) const;
    // The ratio of two spans is a bare number: 90 minutes over one hour is 1.5.
    constexpr double operator/(TimeSpan o) const { return static_cast<double>(_ticks) / static_cast<double>(o._ticks); }

    // Orders spans by tick count; the defaulted form supplies == as well.
    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "c" (or "t", "T"): "[-][d.]hh:mm:ss[.fffffff]", the fraction only when non-zero.
    /// Any other format is logged and gives "".
    std::string ToString(std::string_view format = "c") const;

private:
    int64_t _ticks = 0;
};

inline TimeSpan operator*(double factor, TimeSpan span) { return span * factor; }

}  // namespace engine
