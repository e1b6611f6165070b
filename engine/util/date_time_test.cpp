/*
 * Checks DateTime, TimeSpan and Clock against fixed expectations, mostly as tables of cases that
 * one loop walks through. Anything that depends on the local offset first puts a ScopedTimeZone on
 * the stack, and anything that depends on the current moment pins it through
 * Clock::SetNowOverride, so results don't vary with the machine. Code that should complain runs
 * under a LogCapture, whose counts cover what was logged since it was created. The last tests join
 * formatting and parsing by feeding printed text back in and comparing ticks and kind.
 */
#include "engine/util/date_time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/util/clock.hpp"

namespace engine {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads sit in the namespace of
// the types they print and not in the unnamed one below. The "o" format shows all seven fraction
// digits and the zone suffix, so two values that differ by one tick look different in a failure
// message.
void PrintTo(const DateTime& value, std::ostream* os) { *os << value.ToString("o"); }
void PrintTo(const TimeSpan& value, std::ostream* os) { *os << value.ToString(); }

namespace {

// Pins the process time zone (POSIX TZ rules, so no zone database is needed).
class ScopedTimeZone {
public:
    // Copies the old value into a string, because the pointer from getenv may stop being valid
    // once setenv runs. An unset variable leaves _old empty, which is different from one that is
    // set to an empty text.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) _old = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own parsed form of TZ, so it must be told to read the changed
        // variable again.
        tzset();
    }
    // Restores the earlier state exactly: a variable that was not set before is removed again, not
    // left as an empty string. The change is process-wide, so tests that use this class can't run
    // side by side on threads of one process.
    ~ScopedTimeZone() {
        if (_old) setenv("TZ", _old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    // A copy would restore the zone a second time, at the end of its own lifetime.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> _old;
};

constexpr const char* kPlusTwo = "XXX-2";  // POSIX signs are inverted: UTC+02:00
// Standard time is UTC+01:00 and summer time UTC+02:00. Summer time runs from the last Sunday of
// March at 02:00, the default hour, to the last Sunday of October at 03:00 local time.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Builds a value finer than the field constructor allows by adding ticks of 100 ns; 1'230'000
// extra ticks are 123 ms. The kind is set last and only labels the result, without shifting the
// time.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int64_t extraTicks = 0,
            DateTimeKind kind = DateTimeKind::Unspecified) {
    return DateTime::SpecifyKind(DateTime(y, mo, d, h, mi, s).AddTicks(extraTicks), kind);
}

TEST(TimeSpan, ConversionsRoundToTheNearestTick) {
    EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
    EXPECT_EQ(TimeSpan::FromSeconds(0.7).Ticks(), 7'000'000);  // 6999999.99... before rounding
    EXPECT_EQ(TimeSpan::FromMilliseconds(-2.5).Ticks(), -25'000);
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromHours(36), TimeSpan(1, 12, 0, 0));
    EXPECT_EQ(TimeSpan::FromDays(0.5).TotalHours(), 12.0);

    // Starts capturing here so that the count below covers just the three conversions that can't
    // be represented. NaN becomes zero, values too large either way stop at the nearest limit, and
    // each logs one warning.
    LogCapture cap;
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::FromDays(-1e300), TimeSpan::MinValue());
    EXPECT_EQ(cap.Count(LogLevel::Warning), 3);
}

TEST(TimeSpan, ComponentsTruncateAndKeepTheSign) {
    // The extra 89 ticks are 8.9 microseconds, less than any component can show. Rounding down
    // instead of toward zero would turn the -567 milliseconds below into -568.
    const TimeSpan span = -(TimeSpan(1, 2, 3, 4, 567) + TimeSpan(89));
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -567);
    EXPECT_EQ(span.Duration(), -span);
    EXPECT_DOUBLE_EQ(TimeSpan(0, 0, 90).TotalMinutes(), 1.5);
    // Dividing one span by another gives a plain ratio, here 60 s / 15 s = 4, while multiplying by
    // a number gives a span again.
    EXPECT_DOUBLE_EQ(TimeSpan(0, 1, 0) / TimeSpan(0, 0, 15), 4.0);
    EXPECT_EQ(TimeSpan(0, 0, 10) * 1.5, TimeSpan(0, 0, 15));
    EXPECT_LT(TimeSpan(0, 0, 59), TimeSpan(0, 1, 0));
}

TEST(TimeSpan, ConstantFormat) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    // The day part appears only when it isn't zero, and the fraction has either seven digits or
    // none: 12'345'678 ticks are 1.2345678 s. MinValue is one tick larger in magnitude than
    // MaxValue, hence the final 8 against 7, so a formatter that just negates the 64-bit count
    // would overflow on it.
    const Case cases[] = {
        {TimeSpan(0, 0, 5), "00:00:05"},
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan(-1, 0, 0), "-01:00:00"},
        {TimeSpan(12'345'678), "00:00:01.2345678"},
        {TimeSpan(0, 0, 0, 0, 10), "00:00:00.0100000"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.expected);
    LogCapture cap;
    // An unsupported format gives an empty string and a logged error, not a fallback to the
    // default format.
    EXPECT_EQ(TimeSpan(5).ToString("g"), "");
    EXPECT_TRUE(cap.ContainsError("not supported"));
}

TEST(DateTime, CalendarFieldsOfKnownDates) {
    struct Case {
        int y, m, d;
        int64_t ticks;
        DayOfWeek dayOfWeek;
        int dayOfYear;
    };
    // Tick 0 is midnight on Monday, 1 January of year 1. The rows around February probe the leap
    // rules: 29 February 2024 is day 31 + 29 = 60, and 1 March 2100 is also day 60, as 31 + 28 +
    // 1, because 2100 is not a leap year. kMaxTicks is the last tick of its day, so taking off one
    // day less a tick gives that day's midnight.
    const Case cases[] = {
        {1, 1, 1, 0, DayOfWeek::Monday, 1},
        {1970, 1, 1, DateTime::kUnixEpochTicks, DayOfWeek::Thursday, 1},
        {2000, 1, 1, 630'822'816'000'000'000, DayOfWeek::Saturday, 1},
        {2024, 2, 29, 638'447'616'000'000'000, DayOfWeek::Thursday, 60},
        {2026, 12, 26, 639'338'400'000'000'000, DayOfWeek::Saturday, 360},
        {2100, 3, 1, 662'431'392'000'000'000, DayOfWeek::Monday, 60},
        {9999, 12, 31, DateTime::kMaxTicks - (TimeSpan::kTicksPerDay - 1), DayOfWeek::Friday, 365},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        const DateTime date(c.y, c.m, c.d);
        EXPECT_EQ(date.Ticks(), c.ticks);
        EXPECT_EQ(date.Year(), c.y);
        EXPECT_EQ(date.Month(), c.m);
        EXPECT_EQ(date.Day(), c.d);
        EXPECT_EQ(date.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(date.DayOfYear(), c.dayOfYear);
    }
}

TEST(DateTime, FieldsRebuildTheSameInstantAcrossAllYears) {
    // Each step is a little over ten years, which makes about 980 samples up to the maximum. The
    // step is no whole number of days or milliseconds, so the time of day and the smallest digits
    // change along with the date.
    for (int64_t ticks = 0; ticks <= DateTime::kMaxTicks; ticks += 3'217'000'000'123'457) {
        const DateTime t(ticks);
        // The constructor goes down to milliseconds only, so the ticks below one millisecond are
        // added separately. The second sample, for example, has 3'457 of them.
        const DateTime rebuilt =
            DateTime(t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second(), t.Millisecond())
                .AddTicks(ticks % TimeSpan::kTicksPerMillisecond);
        ASSERT_EQ(rebuilt.Ticks(), ticks);
        ASSERT_EQ(t.TimeOfDay().Ticks(), ticks % TimeSpan::kTicksPerDay);
        ASSERT_EQ(t.Date() + t.TimeOfDay(), t);
    }
}

TEST(DateTime, InvalidFieldsAreRejected) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        bool valid;
    };
    // Covers each field just outside its range, plus the century rule: 1900 divides by 100 but not
    // by 400 and has no 29 February, while 2000 has one. Hour 24 and second 60 are refused too.
    const Case cases[] = {
        {2024, 2, 29, 0, 0, 0, 0, true},     {2026, 2, 29, 0, 0, 0, 0, false}, {1900, 2, 29, 0, 0, 0, 0, false},
        {2000, 2, 29, 0, 0, 0, 0, true},     {2026, 13, 1, 0, 0, 0, 0, false}, {2026, 4, 31, 0, 0, 0, 0, false},
        {2026, 1, 0, 0, 0, 0, 0, false},     {0, 1, 1, 0, 0, 0, 0, false},     {10000, 1, 1, 0, 0, 0, 0, false},
        {2026, 1, 1, 24, 0, 0, 0, false},    {2026, 1, 1, 0, 60, 0, 0, false}, {2026, 1, 1, 0, 0, 60, 0, false},
        {2026, 1, 1, 0, 0, 0, 1000, false},  {9999, 12, 31, 23, 59, 59, 999, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DateTime::TryCreate(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value(), c.valid)
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s << "." << c.ms;
    }
    // TryCreate reports a bad date through an empty optional; the constructor has no such way out,
    // so it logs an error and falls back to MinValue.
    LogCapture cap;
    EXPECT_EQ(DateTime(2026, 2, 30), DateTime::MinValue());
    EXPECT_TRUE(cap.ContainsError("invalid date 2026-02-30"));
}

TEST(DateTime, ArithmeticAndMonthEnds) {
    // One hour before the new year, so that adding 1.5 hours has to carry through day, month and
    // year at once.
    const DateTime start(2026, 12, 31, 23, 0, 0);
    EXPECT_EQ(start.AddHours(1.5), DateTime(2027, 1, 1, 0, 30, 0));
    EXPECT_EQ(start.AddSeconds(0.7).Ticks() - start.Ticks(), 7'000'000);
    EXPECT_EQ(start - DateTime(2026, 12, 30), TimeSpan(1, 23, 0, 0));
    EXPECT_EQ(start + TimeSpan(0, 0, 30) - TimeSpan(0, 0, 30), start);
    EXPECT_EQ(start.AddDays(-365).Year(), 2025);

    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // A day that the target month lacks is cut to that month's last day, and the time of day is
    // kept: 31 January plus one month is 28 February, or 29 in 2024. Negative counts borrow from
    // the year: January 2026 less 13 months is December 2024.
    const Case cases[] = {
        {DateTime(2026, 1, 31, 8, 0, 0), 1, DateTime(2026, 2, 28, 8, 0, 0)},
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2026, 3, 31), -1, DateTime(2026, 2, 28)},
        {DateTime(2026, 5, 15), 12, DateTime(2027, 5, 15)},
        {DateTime(2026, 1, 15), -13, DateTime(2024, 12, 15)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.ToString("s");
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));

    // Results beyond either end of the range stop at MaxValue or MinValue, with one warning for
    // each.
    LogCapture cap;
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime(1, 1, 1).AddMonths(-1), DateTime::MinValue());
    EXPECT_EQ(cap.Count(LogLevel::Warning), 2);
}

// Since equality compares ticks alone, an EXPECT_EQ on two DateTime values says nothing about
// their kind. That is why other tests check Kind() in a separate line.
TEST(DateTime, EqualityAndOrderIgnoreKind) {
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
    EXPECT_LT(DateTime(5, DateTimeKind::Local), DateTime(6, DateTimeKind::Utc));
}

TEST(DateTime, UnixTimeFloorsAndConvertsLocal) {
    ScopedTimeZone zone(kPlusTwo);
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixSeconds(0).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'798'258'500'123), At(2026, 12, 26, 4, 15, 0, 1'230'000));
    // Half a second before the epoch is -500 ms, which must round down to second -1. Truncating
    // toward zero would give 0 and merge it with the first second after the epoch.
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixSeconds(), -1);
    EXPECT_EQ(DateTime(1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc).ToUnixMilliseconds(), -500);
    // Local 02:00 at UTC+02:00 is the epoch itself. The same fields with an unspecified kind are
    // taken as UTC and give 2 * 3600 = 7200.
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, 0, DateTimeKind::Local).ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 2, 0, 0, 0, DateTimeKind::Unspecified).ToUnixSeconds(), 7200);
    // This is 9999-12-31 23:59:59, the last whole second that DateTime can hold.
    EXPECT_EQ(DateTime::FromUnixSeconds(253'402'300'799).ToUnixSeconds(), 253'402'300'799);
}

TEST(DateTime, LocalConversionFollowsDaylightSaving) {
    ScopedTimeZone zone(kCentralEurope);
    struct Case {
        DateTime utc;
        DateTime local;
    };
    // Noon UTC is 13:00 in winter and 14:00 in summer. On 29 March 2026 the clock jumps at 01:00
    // UTC, so one second after local 01:59:59 it shows 03:00:00.
    const Case cases[] = {
        {DateTime(2026, 1, 15, 12, 0, 0), DateTime(2026, 1, 15, 13, 0, 0)},
        {DateTime(2026, 7, 15, 12, 0, 0), DateTime(2026, 7, 15, 14, 0, 0)},
        {DateTime(2026, 3, 29, 0, 59, 59), DateTime(2026, 3, 29, 1, 59, 59)},  // last second of winter time
        {DateTime(2026, 3, 29, 1, 0, 0), DateTime(2026, 3, 29, 3, 0, 0)},
    };
    for (const auto& c : cases) {
        // The table values have no kind, so they are labelled as UTC first to make the starting
        // point explicit.
        const DateTime local = DateTime::SpecifyKind(c.utc, DateTimeKind::Utc).ToLocalTime();
        EXPECT_EQ(local, c.local) << c.utc.ToString("s");
        EXPECT_EQ(local.Kind(), DateTimeKind::Local);
        EXPECT_EQ(local.ToUniversalTime(), c.utc) << c.utc.ToString("s");
        EXPECT_EQ(local.ToUniversalTime().Kind(), DateTimeKind::Utc);
    }
    // Wall times that are skipped or repeated take standard time.
    EXPECT_EQ(DateTime(2026, 3, 29, 2, 30, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2026, 3, 29, 1, 30, 0));
    // Local 02:30 happens twice on this day, at 00:30 UTC in summer time and at 01:30 UTC in
    // standard time; the later one is expected.
    EXPECT_EQ(DateTime(2026, 10, 25, 2, 30, 0, 0, DateTimeKind::Local).ToUniversalTime(),
              DateTime(2026, 10, 25, 1, 30, 0));
    // Unspecified converts as UTC one way and as local the other.
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0).ToLocalTime(), DateTime(2026, 1, 15, 13, 0, 0));
    EXPECT_EQ(DateTime(2026, 1, 15, 12, 0, 0).ToUniversalTime(), DateTime(2026, 1, 15, 11, 0, 0));
}

TEST(Clock, OverridePinsNowAndIsResetBetweenTests) {
    ScopedTimeZone zone(kPlusTwo);
    // Late enough in the UTC evening that local time is already on the next day: 23:15 plus two
    // hours is 01:15 on the 27th. Today() must therefore follow the local date, not the UTC one.
    const DateTime pinned(2026, 12, 26, 23, 15, 0, 0, DateTimeKind::Utc);
    Clock::SetNowOverride(pinned);
    EXPECT_EQ(DateTime::UtcNow(), pinned);
    EXPECT_EQ(DateTime::UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 12, 27, 1, 15, 0));
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 12, 27));

    // An override given in local time is converted, so 06:00 at UTC+02:00 reads back as 04:00 UTC.
    Clock::SetNowOverride(DateTime(2026, 12, 26, 6, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 12, 26, 4, 0, 0));

    // The reset drops the override and the real clock shows through again. The checks below are
    // loose because the actual time isn't known.
    Statics::ResetAll();
    const DateTime now = DateTime::UtcNow();
    EXPECT_GE(now.Year(), 2024);
    EXPECT_NE(now, DateTime(2026, 12, 26, 4, 0, 0));
}

TEST(DateTime, CustomAndStandardFormats) {
    ScopedTimeZone zone(kPlusTwo);
    // The 1'234'567 ticks fill all seven fraction digits with different values, so a cut or
    // misplaced digit shows. The evening value has .12 s, whose trailing zeros test the trimming
    // done by F.
    const DateTime morning = At(2026, 12, 26, 4, 15, 0, 1'234'567);
    const DateTime evening = At(2026, 12, 26, 16, 5, 9, 1'200'000);
    const DateTime midnight = At(2005, 3, 7);
    struct Case {
        DateTime value;
        const char* format;
        const char* expected;
    };
    // A format of one letter is a standard format, so "M" alone prints "December 26", while M
    // inside a longer pattern prints the month number. Lower-case f keeps its digit count and cuts
    // without rounding; upper-case F drops trailing zeros, and the point before it when nothing
    // remains. K prints nothing, Z or the offset, depending on the kind. "u" and "r" append Z or
    // GMT without shifting an unspecified value, and an empty format acts like "G".
    const Case cases[] = {
        {morning, "yyyy-MM-dd HH:mm:ss", "2026-12-26 04:15:00"},
        {morning, "yy/M/d H:m:s", "26/12/26 4:15:0"},
        {midnight, "%y|yy|yyyy|M|d", "5|05|2005|3|7"},
        {morning, "hh:mm tt", "04:15 AM"},
        {evening, "h:mm t", "4:05 P"},
        {midnight, "h tt", "12 AM"},
        {morning, "fff|fffffff|f", "123|1234567|1"},
        {evening, "ss.FFFFFFF", "09.12"},
        {midnight, "ss.FFF", "00"},
        {morning, "dddd, dd MMMM yyyy", "Saturday, 26 December 2026"},
        {morning, "ddd MMM", "Sat Dec"},
        {morning, "'Year' yyyy \\y \"at\" HH", "Year 2026 y at 04"},
        {morning, "K", ""},
        {DateTime::SpecifyKind(morning, DateTimeKind::Utc), "zzz K", "+00:00 Z"},
        {DateTime::SpecifyKind(morning, DateTimeKind::Local), "z|zz|zzz|K", "+2|+02|+02:00|+02:00"},
        {morning, "o", "2026-12-26T04:15:00.1234567"},
        {DateTime::SpecifyKind(morning, DateTimeKind::Utc), "o", "2026-12-26T04:15:00.1234567Z"},
        {DateTime::SpecifyKind(morning, DateTimeKind::Local), "O", "2026-12-26T04:15:00.1234567+02:00"},
        {morning, "s", "2026-12-26T04:15:00"},
        {morning, "u", "2026-12-26 04:15:00Z"},
        {morning, "r", "Sat, 26 Dec 2026 04:15:00 GMT"},
        {morning, "d", "12/26/2026"},
        {morning, "G", "12/26/2026 04:15:00"},
        {morning, "", "12/26/2026 04:15:00"},
        {morning, "g", "12/26/2026 04:15"},
        {evening, "t", "16:05"},
        {evening, "T", "16:05:09"},
        {morning, "D", "Saturday, 26 December 2026"},
        {morning, "M", "December 26"},
        {morning, "Y", "2026 December"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToString(c.format), c.expected) << "format " << c.format;
    EXPECT_EQ(morning.ToString(), "12/26/2026 04:15:00");
}

TEST(DateTime, LocalRoundTripFormatShowsNegativeAndHalfHourOffsets) {
    // The POSIX sign is inverted, so this zone is UTC-03:30. The minus sign must apply to the
    // whole offset, and the half hour must not be lost.
    ScopedTimeZone zone("XXX+3:30");
    EXPECT_EQ(At(2026, 1, 2, 3, 4, 5, 0, DateTimeKind::Local).ToString("o"), "2026-01-02T03:04:05.0000000-03:30");
}

TEST(DateTime, BadFormatsAreLoggedAndGiveEmpty) {
    // In turn: an unknown letter, more than seven fraction digits, a quote left open, a backslash
    // with nothing after it, and a percent sign with no letter to apply to.
    const char* formats[] = {"Q", "ffffffff", "'unterminated", "HH\\", "%"};
    for (const char* format : formats) {
        // A fresh capture for each format, so the expected two errors are one from ToString and
        // one from ParseExact.
        LogCapture cap;
        EXPECT_EQ(DateTime(2026, 1, 1).ToString(format), "") << format;
        EXPECT_EQ(DateTime::ParseExact("2026", format), std::nullopt) << format;
        EXPECT_EQ(cap.Count(LogLevel::Error), 2) << format;
    }
}

TEST(DateTime, ParseExactWithALongRunOfDigitsNeitherOverflowsNorWrapsIntoAYear) {
    // 2^64 + 2026: a 64-bit accumulator that wraps would read the year 2026.
    const std::string wraps = "18446744073709553642";
    // The format has as many y letters as the text has digits, so the length matches and only the
    // size of the number can cause the refusal.
    EXPECT_EQ(DateTime::ParseExact(wraps, std::string(wraps.size(), 'y')), std::nullopt);
    const std::string huge(60, '9');
    EXPECT_EQ(DateTime::ParseExact(huge, std::string(huge.size(), 'y')), std::nullopt);
    // Leading zeros still read as the small number they are.
    const auto padded = DateTime::ParseExact(std::string(40, '0') + "2026", std::string(44, 'y'));
    // Stops the test here on failure, since the next line reads through the optional.
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(padded->Year(), 2026);
}

TEST(DateTime, ParseExactTable) {
    // Parts missing from the text are filled in from the current date, so the clock is pinned.
    // Noon UTC is 14:00 in the zone below, so the local date is 15 June 2030 as well.
    Clock::SetNowOverride(DateTime(2030, 6, 15, 12, 0, 0, 0, DateTimeKind::Utc));
    ScopedTimeZone zone(kPlusTwo);
    struct Case {
        const char* text;
        const char* format;
        std::optional<DateTime> expected;
    };
    // Doubled letters such as MM need two digits, single ones take one or two. Two-digit years up
    // to 49 belong to 2000 and from 50 to 1900. With AM or PM, hour 12 AM becomes 0 and hour 13 is
    // refused. A weekday must agree with the date, FFF takes up to three digits or none, and fff
    // exactly three. "12-25" borrows the year 2030, a time alone borrows today, but a year alone
    // starts at 1 January. "u" and "r" text is UTC and comes back two hours later as local time.
    const Case cases[] = {
        {"2026-12-26 04:15:00", "yyyy-MM-dd HH:mm:ss", DateTime(2026, 12, 26, 4, 15, 0)},
        {"26/12/2026 4:15", "dd/MM/yyyy H:mm", DateTime(2026, 12, 26, 4, 15, 0)},
        {"6/1/2026 04:15", "d/M/yyyy H:mm", DateTime(2026, 1, 6, 4, 15, 0)},
        {"2026-1-05", "yyyy-MM-dd", std::nullopt},
        {"2026-02-30", "yyyy-MM-dd", std::nullopt},
        {"2026-12-26 24:00", "yyyy-MM-dd HH:mm", std::nullopt},
        {"12/26/2026 04:15 PM", "MM/dd/yyyy hh:mm tt", DateTime(2026, 12, 26, 16, 15, 0)},
        {"12/26/2026 12:05 am", "MM/dd/yyyy hh:mm tt", DateTime(2026, 12, 26, 0, 5, 0)},
        {"12/26/2026 12:05 PM", "MM/dd/yyyy hh:mm tt", DateTime(2026, 12, 26, 12, 5, 0)},
        {"12/26/2026 13:00 PM", "MM/dd/yyyy HH:mm tt", std::nullopt},
        {"26.12.26", "dd.MM.yy", DateTime(2026, 12, 26)},
        {"26.12.49", "dd.MM.yy", DateTime(2049, 12, 26)},
        {"26.12.50", "dd.MM.yy", DateTime(1950, 12, 26)},
        {"Saturday, 26 December 2026", "dddd, dd MMMM yyyy", DateTime(2026, 12, 26)},
        {"Friday, 26 December 2026", "dddd, dd MMMM yyyy", std::nullopt},
        {"sat, 26 dec 2026", "ddd, dd MMM yyyy", DateTime(2026, 12, 26)},
        {"2026-12-26T04:15:00.1234567", "o", At(2026, 12, 26, 4, 15, 0, 1'234'567)},
        {"2026-12-26 04:15:00.12", "yyyy-MM-dd HH:mm:ss.FFF", At(2026, 12, 26, 4, 15, 0, 1'200'000)},
        {"2026-12-26 04:15:00", "yyyy-MM-dd HH:mm:ss.FFF", DateTime(2026, 12, 26, 4, 15, 0)},
        {"2026-12-26 04:15:00.1234", "yyyy-MM-dd HH:mm:ss.FFF", std::nullopt},
        {"2026-12-26 04:15:00.12", "yyyy-MM-dd HH:mm:ss.fff", std::nullopt},
        {"2026-12-26 04:15:00 ", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {" 2026-12-26 04:15:00", "yyyy-MM-dd HH:mm:ss", std::nullopt},
        {"Year 2026", "'Year' yyyy", DateTime(2026, 1, 1)},
        {"12-25", "MM-dd", DateTime(2030, 12, 25)},
        {"04:15", "HH:mm", DateTime(2030, 6, 15, 4, 15, 0)},
        {"2026-12-26 04:15:00Z", "u", DateTime(2026, 12, 26, 6, 15, 0)},
        {"Sat, 26 Dec 2026 04:15:00 GMT", "r", DateTime(2026, 12, 26, 6, 15, 0)},
        {"2026-12-26T04:15:00", "s", DateTime(2026, 12, 26, 4, 15, 0)},
        {"", "yyyy", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" as \"" << c.format << '"');
        const auto parsed = DateTime::ParseExact(c.text, c.format);
        // Both sides must agree on success before either is read. A mismatch ends the whole test,
        // so later rows are then not tried.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->Ticks(), c.expected->Ticks());
        }
    }
}

TEST(DateTime, ZoneInTextConvertsToLocalUnlessRoundtripKind) {
    ScopedTimeZone zone(kPlusTwo);
    struct Case {
        const char* text;
        DateTimeStyles styles;
        DateTime expected;
        DateTimeKind kind;
    };
    // The offset is taken off to reach UTC, then the local two hours are added: 04:15 at -05:00 is
    // 09:15 UTC and 11:15 local, while 04:15 at +0530 is 22:45 UTC on the day before and 00:45
    // local. RoundtripKind keeps a Z value in UTC, but a numeric offset, even +00:00, still gives
    // local time.
    const Case cases[] = {
        {"2026-12-26T04:15:00Z", DateTimeStyles::None, DateTime(2026, 12, 26, 6, 15, 0), DateTimeKind::Local},
        {"2026-12-26T04:15:00-05:00", DateTimeStyles::None, DateTime(2026, 12, 26, 11, 15, 0), DateTimeKind::Local},
        {"2026-12-26T04:15:00+0530", DateTimeStyles::None, DateTime(2026, 12, 26, 0, 45, 0), DateTimeKind::Local},
        {"2026-12-26T04:15:00", DateTimeStyles::None, DateTime(2026, 12, 26, 4, 15, 0), DateTimeKind::Unspecified},
        {"2026-12-26T04:15:00Z", DateTimeStyles::RoundtripKind, DateTime(2026, 12, 26, 4, 15, 0), DateTimeKind::Utc},
        {"2026-12-26T04:15:00+00:00", DateTimeStyles::RoundtripKind, DateTime(2026, 12, 26, 6, 15, 0),
         DateTimeKind::Local},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = DateTime::ParseExact(c.text, "yyyy-MM-ddTHH:mm:ssK", c.styles);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, c.expected);
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
    // An offset of 15 hours is refused as out of range.
    EXPECT_EQ(DateTime::ParseExact("2026-12-26T04:15:00+15:00", "yyyy-MM-ddTHH:mm:ssK"), std::nullopt);
    // K accepts text without a zone, as the table shows, but zzz insists on an offset.
    EXPECT_EQ(DateTime::ParseExact("2026-12-26T04:15:00", "yyyy-MM-ddTHH:mm:sszzz"), std::nullopt);
    // This is 23:30 UTC on the day before year 1. It is refused although the local result, 01:30
    // on 1 January, could be represented.
    EXPECT_EQ(DateTime::ParseExact("0001-01-01T00:30:00+01:00", "yyyy-MM-ddTHH:mm:ssK"), std::nullopt);
}

TEST(DateTime, LenientParseTable) {
    Clock::SetNowOverride(DateTime(2030, 6, 15, 12, 0, 0, 0, DateTimeKind::Utc));
    ScopedTimeZone zone(kPlusTwo);
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
        // Rows that name no kind expect text without a zone to stay unspecified.
        DateTimeKind kind = DateTimeKind::Unspecified;
    };
    // Unlike ParseExact, Parse trims surrounding white space and tries several layouts. Dates with
    // slashes are read month first unless the year leads, and dotted dates are not accepted. A
    // time alone takes the pinned local date. Left-over text, as in the "junk" row, makes the
    // whole parse fail.
    const Case cases[] = {
        {"2026-12-26", DateTime(2026, 12, 26)},
        {"2026-12-26 04:15:00", DateTime(2026, 12, 26, 4, 15, 0)},
        {"2026-12-26 04:15", DateTime(2026, 12, 26, 4, 15, 0)},
        {"2026-12-26T04:15:00Z", DateTime(2026, 12, 26, 6, 15, 0), DateTimeKind::Local},
        {"2026-12-26T04:15:00.1234567+02:00", At(2026, 12, 26, 4, 15, 0, 1'234'567), DateTimeKind::Local},
        {"2026-12-26 04:15:00Z", DateTime(2026, 12, 26, 6, 15, 0), DateTimeKind::Local},
        {"2026-1-5 4:15", DateTime(2026, 1, 5, 4, 15, 0)},
        {"2026/12/26 04:15", DateTime(2026, 12, 26, 4, 15, 0)},
        {"12/26/2026 04:15:00", DateTime(2026, 12, 26, 4, 15, 0)},
        {"12/26/2026 4:15:00 PM", DateTime(2026, 12, 26, 16, 15, 0)},
        {"12/26/2026 4:15 am", DateTime(2026, 12, 26, 4, 15, 0)},
        {"12/26/2026", DateTime(2026, 12, 26)},
        {"  2026-12-26 04:15  \n", DateTime(2026, 12, 26, 4, 15, 0)},
        {"16:40", DateTime(2030, 6, 15, 16, 40, 0)},
        {"4:40:10 PM", DateTime(2030, 6, 15, 16, 40, 10)},
        {"", std::nullopt},
        {"hello", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-12-26 25:00", std::nullopt},
        {"12/26/2026 13:00 PM", std::nullopt},
        {"2026-12-26T04:15:00+15:00", std::nullopt},
        {"2026-12-26 04:15:00 junk", std::nullopt},
        {"26.12.2026", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        // A row that is expected to fail has nothing more to compare.
        if (!parsed) continue;
        EXPECT_EQ(parsed->Ticks(), c.expected->Ticks());
        EXPECT_EQ(parsed->Kind(), c.kind);
    }
}

TEST(DateTime, RoundTripFormatIsExactToTheTick) {
    ScopedTimeZone zone(kCentralEurope);
    // The fixed seed gives the same generator sequence in every run, so a failure can be
    // reproduced.
    std::mt19937_64 rng(12345);
    // Stays one day away from both ends so that adding the zone offset can't run into the limits
    // of the range.
    std::uniform_int_distribution<int64_t> anyTicks(TimeSpan::kTicksPerDay,
                                                    DateTime::kMaxTicks - TimeSpan::kTicksPerDay);
    const DateTimeKind kinds[] = {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local};
    for (int i = 0; i < 300; ++i) {
        const DateTime utc(anyTicks(rng), DateTimeKind::Utc);
        for (DateTimeKind kind : kinds) {
            // Local values come from real instants: skipped wall times cannot round-trip.
            const DateTime value = kind == DateTimeKind::Local ? utc.ToLocalTime() : DateTime::SpecifyKind(utc, kind);
            const std::string text = value.ToString("o");
            // Without RoundtripKind, text ending in Z would come back as local time and miss the
            // original ticks.
            const auto exact = DateTime::ParseExact(text, "o", DateTimeStyles::RoundtripKind);
            ASSERT_TRUE(exact.has_value()) << text;
            // Ticks and kind are compared separately because equality between DateTime values
            // ignores the kind.
            ASSERT_EQ(exact->Ticks(), value.Ticks()) << text;
            ASSERT_EQ(exact->Kind(), kind) << text;
            const auto lenient = DateTime::Parse(text);
            ASSERT_TRUE(lenient.has_value()) << text;
            // Zoned text comes back as local time.
            const DateTime expected = kind == DateTimeKind::Unspecified ? value : utc.ToLocalTime();
            ASSERT_EQ(lenient->Ticks(), expected.Ticks()) << text;
            ASSERT_EQ(lenient->Kind(), expected.Kind()) << text;
        }
    }
}

TEST(DateTime, CustomFormatsParseBackWhatTheyPrint) {
    // The third format has no separators, so its fields can only be told apart by their fixed
    // widths. In the last one the escaped h is literal text between hour and minute, not an hour
    // field.
    const char* formats[] = {"yyyy-MM-dd HH:mm:ss.fffffff", "dddd, d MMMM yyyy h:mm:ss.FFFFFFF tt",
                             "yyyyMMddHHmmssfff", "'on' ddd dd MMM yyyy 'at' HH\\hmm:ss.FFFFFFF"};
    // Values go no finer than a millisecond, because "fff" would lose the rest; 10'000 ticks are
    // exactly 1 ms. Midnight and noon test the 12-hour format, where both print as 12 and only AM
    // or PM separates them.
    const DateTime values[] = {At(2026, 12, 26, 16, 5, 9, 1'200'000), At(1999, 1, 1), At(2000, 2, 29, 12, 0, 0, 10'000)};
    for (const char* format : formats) {
        for (const DateTime value : values) {
            const std::string text = value.ToString(format);
            const auto parsed = DateTime::ParseExact(text, format);
            ASSERT_TRUE(parsed.has_value()) << text << " as " << format;
            EXPECT_EQ(*parsed, value) << text << " as " << format;
        }
    }
}

}  // namespace
}  // namespace engine
