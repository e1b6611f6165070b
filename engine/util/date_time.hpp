#pragma once
// Calendar instant in 100 ns ticks since 0001-01-01T00:00:00 (proleptic
// Gregorian), years 1..9999, tagged with what the ticks are relative to.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/time_span.hpp"

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// How parsing treats a zone in the text ('Z', "+02:00").
enum class DateTimeStyles {
    /// A zoned text is converted to local time (Local kind); no zone gives Unspecified.
    None,
    /// 'Z' gives Utc kind, an offset gives Local, no zone gives Unspecified.
    RoundtripKind,
};

class DateTime {
public:
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01T00:00:00, Unspecified.
    constexpr DateTime() = default;
    /// Ticks outside [0, kMaxTicks] are clamped with a warning.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// An invalid date or time is logged and gives MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    /// As the constructor, but an invalid date or time gives nullopt quietly.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(kMaxTicks); }
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value._ticks, kind); }

    /// Current time from Clock (so tests can pin it).
    static DateTime UtcNow();
    /// Current local time through the system time zone.
    static DateTime Now();
    /// Local midnight of Now().
    static DateTime Today();

    static bool IsLeapYear(int year);
    /// 0 for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerMillisecond % 1000); }
    engine::DayOfWeek DayOfWeek() const;
    /// 1..366.
    int DayOfYear() const;
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::kTicksPerDay); }
    /// Midnight of the same day, same kind.
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::kTicksPerDay, _kind); }

    // Results outside years 1..9999 clamp to Min/MaxValue with a warning.
    // Fractional amounts are rounded to the nearest tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    /// Keeps the time of day; the day is cut to the target month's length (Jan 31 + 1 -> Feb 28/29).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    DateTime Subtract(TimeSpan span) const { return Add(-span); }

    /// Utc stays; Local and Unspecified are taken as local time.
    DateTime ToUniversalTime() const;
    /// Local stays; Utc and Unspecified are taken as UTC.
    DateTime ToLocalTime() const;

    /// Seconds since 1970-01-01 UTC, floored. Local is converted to UTC first;
    /// Unspecified is taken as UTC.
    int64_t ToUnixSeconds() const;
    int64_t ToUnixMilliseconds() const;
    /// Utc kind.
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    /// Custom specifiers yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s
    /// f..fffffff F..FFFFFFF tt t K zzz zz z, 'quoted' or "quoted" literals, \c,
    /// %c for a one-letter custom format, any other character as itself; or one
    /// standard letter: o/O round trip ("2026-12-26T04:15:00.1234567Z", "+02:00"
    /// for Local, no suffix for Unspecified), s, u, r/R, d, D, f, F, g, G, t, T, M/m, Y/y.
    /// Invariant names and separators; never converts the value. A bad format
    /// is logged and gives "".
    std::string ToString(std::string_view format) const;
    /// "G": "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const { return ToString("G"); }

    /// Text must match the format exactly (same specifiers as ToString). A
    /// single-digit specifier takes one or two digits; "yy" maps to 1950..2049.
    /// Missing date parts come from today (local) as the classic parser does.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format,
                                              DateTimeStyles styles = DateTimeStyles::None);
    /// Lenient: ISO forms ("2026-12-26", "2026-12-26 04:15", "2026-12-26T04:15:00.1234567+02:00"),
    /// US invariant forms ("12/26/2026", "12/26/2026 4:15:00 PM") and a time alone (today),
    /// with surrounding whitespace.
    static std::optional<DateTime> Parse(std::string_view text, DateTimeStyles styles = DateTimeStyles::None);

    // Compare the instant's ticks only, ignoring kind.
    constexpr bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    constexpr TimeSpan operator-(const DateTime& o) const { return TimeSpan(_ticks - o._ticks); }

private:
    int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
