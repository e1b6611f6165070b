/*
 * Implements DateTime on a single count of 100 ns ticks since 0001-01-01 plus a kind; calendar
 * fields are worked out from that count when asked for. Day-number functions link ticks with year,
 * month and day, and the zone helpers give the offset for a UTC or a local reading. Formatting and
 * parsing share FormatReader, which splits a pattern into tokens: ToString writes them out, while
 * the parsers collect fields that Resolve then completes, checks and turns into a value.
 * Arithmetic that leaves the range is clamped with a warning, while parsing returns nullopt.
 */
#include "engine/util/date_time.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/util/clock.hpp"

namespace engine {
namespace {

constexpr int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
constexpr int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
// Day 0 of the tick count is 0001-01-01, and DaysFromCivil(1, 1, 1) gives -719162.
constexpr int64_t kDaysFrom0001To1970 = 719'162;
// First and last whole second of years 1..9999 counted from 1970: -719162 days times 86400 is the
// lower one.
constexpr int64_t kMinUnixSeconds = -62'135'596'800;
constexpr int64_t kMaxUnixSeconds = 253'402'300'799;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

// Rounds down where plain division rounds towards zero: half a second before 1970 is -5,000,000
// ticks, which must fall in second -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, which puts the leap day last in
    // the year.
    y -= m <= 2;
    // The calendar repeats every 400 years, or 146097 days. Subtracting 399 first makes the
    // division round down for negative years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Days since 1 March. The 153/5 formula gives the days before a month: 0 for March, 31 for
    // April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01, where the shifted count starts, to 1970-01-01.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// Inverse of DaysFromCivil. For day 0: z becomes 719468, era 4, doe 135080, yoe 369 and doy 306;
// month index 10 counted from March is January, so the result is 1 January, and the year is 369 +
// 1600 + 1 = 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Plain division is enough, as ticks held by a DateTime are never negative.
Civil CivilFromTicks(int64_t ticks) { return CivilFromDays(ticks / kTicksPerDay - kDaysFrom0001To1970); }

int64_t TicksFromDate(int year, int month, int day) {
    return (DaysFromCivil(year, month, day) + kDaysFrom0001To1970) * kTicksPerDay;
}

// Second 60 and hour 24 are refused. DaysInMonth gets a month already checked by the tests before
// it.
bool ValidDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DateTime::DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

// Re-reads the zone when TZ changed since the last look (tests switch it at
// run time). tzset itself stats the zone file on every call, so it is not
// called blindly.
void RefreshTimeZone() {
    struct Seen {
        bool valid = false;
        bool hadTz = false;
        std::string tz;
    };
    static ResettableStatic<Seen> seen;
    const char* tz = std::getenv("TZ");
    if (seen->valid && seen->hadTz == (tz != nullptr) && (!tz || seen->tz == tz)) return;
    tzset();
    seen->valid = true;
    // Tells an unset TZ from an empty one, which both leave tz empty.
    seen->hadTz = tz != nullptr;
    seen->tz = tz ? tz : "";
}

// Local-time offset from UTC, in seconds, at a UTC instant; 0 when the system cannot tell.
int64_t LocalOffsetSecondsAtUtc(int64_t utcTicks) {
    // localtime_r is not required to look at TZ itself, so a changed zone has to be picked up
    // first.
    RefreshTimeZone();
    const auto t = static_cast<time_t>(FloorDiv(utcTicks - DateTime::kUnixEpochTicks, kTicksPerSecond));
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return 0;
    // Seconds east of UTC, with daylight saving time included.
    return parts.tm_gmtoff;
}

// Offset for a wall-clock local time. A time in a fall-back overlap or a
// spring-forward gap takes the smaller (standard) offset.
int64_t LocalOffsetSecondsAtLocal(int64_t localTicks) {
    // The local reading is used as if it were UTC. A day is longer than any zone's offset, so the
    // two samples lie on either side of the moment sought.
    const int64_t before = LocalOffsetSecondsAtUtc(localTicks - kTicksPerDay);
    const int64_t after = LocalOffsetSecondsAtUtc(localTicks + kTicksPerDay);
    if (before == after) {
        // No transition nearby, or one we did not bracket: trust the direct lookup.
        return LocalOffsetSecondsAtUtc(localTicks - before * kTicksPerSecond);
    }
    // An offset is right if the instant it leads to really has that offset.
    auto fits = [&](int64_t offset) {
        return LocalOffsetSecondsAtUtc(localTicks - offset * kTicksPerSecond) == offset;
    };
    const bool beforeFits = fits(before);
    const bool afterFits = fits(after);
    // Say the offset goes from +1 to +2 hours at 01:00 UTC. Local 02:30 does not exist: +1 leads
    // to 01:30 UTC, where +2 holds, and +2 leads to 00:30, where +1 holds, so neither fits. In the
    // autumn overlap both fit. In either case the smaller one, +1, is returned.
    if (beforeFits != afterFits) return beforeFits ? before : after;
    return std::min(before, after);
}

int64_t ClampTicks(int64_t ticks, std::string_view what) {
    if (ticks < 0 || ticks > DateTime::kMaxTicks) {
        LogWarning("DateTime {} is outside years 1..9999; clamped", what);
        return std::clamp<int64_t>(ticks, 0, DateTime::kMaxTicks);
    }
    return ticks;
}

// ---- Format strings -------------------------------------------------------

bool IsFieldLetter(char c) {
    switch (c) {
        case 'y': case 'M': case 'd': case 'H': case 'h': case 'm': case 's':
        case 'f': case 'F': case 't': case 'K': case 'z':
            return true;
        default:
            return false;
    }
}

// One step of a format: a run of the same field letter, such as yyyy with count 4, or one literal
// character.
struct Token {
    enum class Type { End, Field, Literal, Error };
    Type type = Type::End;
    char letter = 0;  // field letter, or the literal character
    int count = 0;
};

// Walks a custom format one token at a time; quoted text comes out one literal at a time.
class FormatReader {
public:
    explicit FormatReader(std::string_view format) : _format(format) {}

    Token Next() {
        while (true) {
            // The open quote is kept between calls, because quoted text is handed out one
            // character per call. A quote still open at the end is an error.
            if (_quote != 0) {
                if (_pos >= _format.size()) return {Token::Type::Error, 0, 0};
                const char c = _format[_pos++];
                if (c == _quote) {
                    _quote = 0;
                    continue;
                }
                if (c == '\\') {
                    if (_pos >= _format.size()) return {Token::Type::Error, 0, 0};
                    return {Token::Type::Literal, _format[_pos++], 1};
                }
                return {Token::Type::Literal, c, 1};
            }
            if (_pos >= _format.size()) return {};
            const char c = _format[_pos++];
            if (c == '\'' || c == '"') {
                _quote = c;
                continue;
            }
            if (c == '\\') {
                if (_pos >= _format.size()) return {Token::Type::Error, 0, 0};
                return {Token::Type::Literal, _format[_pos++], 1};
            }
            if (c == '%') {
                // "%d": a one-letter custom format; the percent itself prints nothing.
                if (_pos >= _format.size() || _format[_pos] == '%') return {Token::Type::Error, 0, 0};
                continue;
            }
            if (IsFieldLetter(c)) {
                int count = 1;
                while (_pos < _format.size() && _format[_pos] == c) {
                    ++_pos;
                    ++count;
                }
                return {Token::Type::Field, c, count};
            }
            return {Token::Type::Literal, c, 1};
        }
    }

private:
    std::string_view _format;
    size_t _pos = 0;
    char _quote = 0;
};

// textIsUtc matters to ParseExact, which then reads the time as UTC. ToString prints the marker as
// plain text and does not convert the value.
struct StandardPattern {
    std::string_view pattern;
    bool textIsUtc = false;  // the pattern prints a fixed UTC marker ('Z', "GMT")
};

constexpr std::string_view kRoundTripPattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";

// One letter is a standard format; anything longer is custom.
std::optional<StandardPattern> ExpandStandard(std::string_view format) {
    // The result views the caller's format string, which must outlive it.
    if (format.size() > 1) return StandardPattern{format};
    // An empty format counts as G.
    switch (format.empty() ? 'G' : format[0]) {
        case 'o': case 'O': return StandardPattern{kRoundTripPattern};
        case 's': return StandardPattern{"yyyy'-'MM'-'dd'T'HH':'mm':'ss"};
        case 'u': return StandardPattern{"yyyy'-'MM'-'dd HH':'mm':'ss'Z'", true};
        case 'r': case 'R': return StandardPattern{"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true};
        case 'd': return StandardPattern{"MM/dd/yyyy"};
        case 'D': return StandardPattern{"dddd, dd MMMM yyyy"};
        case 'f': return StandardPattern{"dddd, dd MMMM yyyy HH:mm"};
        case 'F': return StandardPattern{"dddd, dd MMMM yyyy HH:mm:ss"};
        case 'g': return StandardPattern{"MM/dd/yyyy HH:mm"};
        case 'G': return StandardPattern{"MM/dd/yyyy HH:mm:ss"};
        case 't': return StandardPattern{"HH:mm"};
        case 'T': return StandardPattern{"HH:mm:ss"};
        case 'M': case 'm': return StandardPattern{"MMMM dd"};
        case 'Y': case 'y': return StandardPattern{"yyyy MMMM"};
        default: return std::nullopt;
    }
}

// The width is a minimum and leaves out the sign: 7 at width 2 gives 07, and 2024 at width 2 stays
// whole.
void AppendPadded(std::string& out, int64_t value, int width) {
    char buf[24];
    int n = 0;
    // Negated as unsigned, since the smallest int64 has no positive counterpart.
    uint64_t v = value < 0 ? 0ULL - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) out.push_back('-');
    for (int i = n; i < width; ++i) out.push_back('0');
    while (n > 0) out.push_back(buf[--n]);
}

// style is the number of z letters. For -12600 seconds the output is -3 for 1, -03 for 2 and
// -03:30 for 3; leftover seconds are dropped.
void AppendOffset(std::string& out, int64_t offsetSeconds, int style) {
    out.push_back(offsetSeconds < 0 ? '-' : '+');
    const int64_t minutesTotal = (offsetSeconds < 0 ? -offsetSeconds : offsetSeconds) / 60;
    if (style == 1) {
        AppendPadded(out, minutesTotal / 60, 1);
        return;
    }
    AppendPadded(out, minutesTotal / 60, 2);
    if (style == 3) {
        out.push_back(':');
        AppendPadded(out, minutesTotal % 60, 2);
    }
}

// ---- Parsing ---------------------------------------------------------------

struct ParsedFields {
    // -1 means the pattern had no such field, which Resolve needs to know to fill in a date. The
    // time fields start at 0 instead, so a missing time is midnight.
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fraction = 0;  // ticks
    int meridiem = -1;     // 0 AM, 1 PM
    int dayOfWeek = -1;
    bool hasZone = false;
    bool zoneIsUtc = false;  // 'Z' rather than a numeric offset
    int64_t offsetSeconds = 0;
};

class TextCursor {
public:
    explicit TextCursor(std::string_view text) : _text(text) {}
    bool AtEnd() const { return _pos >= _text.size(); }
    char Peek() const { return AtEnd() ? '\0' : _text[_pos]; }
    bool Match(char c) {
        // Peek gives a NUL at the end, so AtEnd keeps a NUL in a pattern from matching there.
        if (Peek() != c || AtEnd()) return false;
        ++_pos;
        return true;
    }
    /// Reads between minDigits and maxDigits decimal digits. A pattern may allow
    /// any number of digits ("yyyyyyyyyyyyyyyyyyyy"): past 18 significant digits
    /// the value stays at 10^18, larger than every field allows, never overflowing.
    bool Digits(int minDigits, int maxDigits, int64_t& value, int* read = nullptr) {
        constexpr int64_t kSaturated = 1000000000000000000;
        value = 0;
        int n = 0;
        while (n < maxDigits && !AtEnd() && _text[_pos] >= '0' && _text[_pos] <= '9') {
            const int digit = _text[_pos++] - '0';
            value = value < kSaturated / 10 ? value * 10 + digit : kSaturated;
            ++n;
        }
        if (read) *read = n;
        // Too few digits fail, yet those read stay consumed; the callers give up on the whole
        // pattern then.
        return n >= minDigits;
    }
    bool Digits(int minDigits, int maxDigits, int& value) {
        int64_t wide = 0;
        const bool ok = Digits(minDigits, maxDigits, wide);
        // The callers of this overload ask for at most two digits, so the narrowing loses nothing.
        value = static_cast<int>(wide);
        return ok;
    }
    /// Case-insensitive ASCII word.
    bool MatchWord(std::string_view word) {
        if (_text.size() - _pos < word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i) {
            if (Lower(_text[_pos + i]) != Lower(word[i])) return false;
        }
        _pos += word.size();
        return true;
    }

private:
    static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
    std::string_view _text;
    size_t _pos = 0;
};

// Index of the first name the text starts with; abbreviations are the first three letters.
int MatchName(TextCursor& cursor, const auto& names, bool abbreviated) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (cursor.MatchWord(abbreviated ? names[i].substr(0, 3) : names[i])) return static_cast<int>(i);
    }
    return -1;
}

// Accepts +2, +02, +0230 and +02:30, with either sign. -03:30 becomes -(3 * 3600 + 30 * 60) =
// -12600 seconds.
bool ParseZone(TextCursor& cursor, bool allowUtcLetter, ParsedFields& out) {
    if (allowUtcLetter && (cursor.Match('Z') || cursor.Match('z'))) {
        out.hasZone = true;
        out.zoneIsUtc = true;
        out.offsetSeconds = 0;
        return true;
    }
    const bool negative = cursor.Peek() == '-';
    if (!cursor.Match('+') && !cursor.Match('-')) return false;
    int hours = 0;
    int minutes = 0;
    if (!cursor.Digits(1, 2, hours)) return false;
    const bool colon = cursor.Match(':');
    if (colon || (cursor.Peek() >= '0' && cursor.Peek() <= '9')) {
        if (!cursor.Digits(2, 2, minutes)) return false;
    }
    if (hours > 14 || minutes > 59) return false;
    out.hasZone = true;
    out.zoneIsUtc = false;
    out.offsetSeconds = (hours * 3600LL + minutes * 60LL) * (negative ? -1 : 1);
    return true;
}

bool ParseField(TextCursor& cursor, const Token& token, ParsedFields& out) {
    const int count = token.count;
    switch (token.letter) {
        case 'y': {
            int64_t year = 0;
            if (count <= 2) {
                if (!cursor.Digits(count, 2, year)) return false;
                // Two-digit years cover 1950..2049.
                out.year = static_cast<int>(year < 50 ? 2000 + year : 1900 + year);
            } else {
                // yyyy takes exactly four digits, yyy three or four, and a longer run asks for
                // that many digits.
                if (!cursor.Digits(count, std::max(count, 4), year)) return false;
                // Checked before the cast, as the wide value can be as large as 10^18.
                if (year > 9999) return false;
                out.year = static_cast<int>(year);
            }
            return true;
        }
        case 'M':
            if (count >= 3) {
                const int index = MatchName(cursor, kMonthNames, count == 3);
                out.month = index + 1;
                return index >= 0;
            }
            return cursor.Digits(count, 2, out.month);
        case 'd':
            if (count >= 3) {
                // Only noted here; Resolve compares it with the finished date.
                out.dayOfWeek = MatchName(cursor, kDayNames, count == 3);
                return out.dayOfWeek >= 0;
            }
            return cursor.Digits(count, 2, out.day);
        case 'H':
        case 'h':
            // The minimum is capped at 2 because no more than two digits are read; HHH would
            // otherwise never match.
            return cursor.Digits(std::min(count, 2), 2, out.hour);
        case 'm':
            return cursor.Digits(std::min(count, 2), 2, out.minute);
        case 's':
            return cursor.Digits(std::min(count, 2), 2, out.second);
        case 'f':
        case 'F': {
            int64_t digits = 0;
            int read = 0;
            // f needs all its digits; F takes up to that many and may find none.
            if (!cursor.Digits(token.letter == 'f' ? count : 0, count, digits, &read)) return false;
            // Scales to ticks: the text 5 becomes 5,000,000 and 123 becomes 1,230,000.
            for (int i = read; i < 7; ++i) digits *= 10;
            out.fraction = digits;
            return true;
        }
        case 't':
            if (count == 1) {
                if (cursor.MatchWord("A")) out.meridiem = 0;
                else if (cursor.MatchWord("P")) out.meridiem = 1;
                else return false;
                return true;
            }
            if (cursor.MatchWord("AM")) out.meridiem = 0;
            else if (cursor.MatchWord("PM")) out.meridiem = 1;
            else return false;
            return true;
        case 'K':
            if (cursor.Peek() == 'Z' || cursor.Peek() == 'z' || cursor.Peek() == '+' || cursor.Peek() == '-') {
                return ParseZone(cursor, true, out);
            }
            // K is optional in the text; without a zone Resolve returns an Unspecified time.
            return true;
        case 'z':
            return ParseZone(cursor, false, out);
        default:
            return false;
    }
}

// Checked before parsing, so that a bad format is reported as such and not taken for text that
// does not match. A tick is the seventh decimal of a second, hence the limit of 7.
bool IsValidPattern(std::string_view pattern) {
    FormatReader reader(pattern);
    for (Token token = reader.Next(); token.type != Token::Type::End; token = reader.Next()) {
        if (token.type == Token::Type::Error) return false;
        if ((token.letter == 'f' || token.letter == 'F') && token.type == Token::Type::Field && token.count > 7) {
            return false;
        }
    }
    return true;
}

// Expects a pattern that passed IsValidPattern.
bool ParseWithPattern(std::string_view text, std::string_view pattern, ParsedFields& out) {
    TextCursor cursor(text);
    FormatReader reader(pattern);
    while (true) {
        const Token token = reader.Next();
        switch (token.type) {
            case Token::Type::End:
                // Text left over after the pattern is a mismatch.
                return cursor.AtEnd();
            case Token::Type::Error:
                return false;
            case Token::Type::Field:
                if (!ParseField(cursor, token, out)) return false;
                break;
            case Token::Type::Literal:
                if (!cursor.Match(token.letter)) {
                    // ".FFF": the point goes with optional digits, so both may be absent.
                    FormatReader peek = reader;
                    const Token next = peek.Next();
                    if (token.letter == '.' && next.type == Token::Type::Field && next.letter == 'F') {
                        // Skips the point and the F field together. With ss.FFFFFFFK and a text
                        // ending in 45, reading goes on at K.
                        reader = peek;
                        break;
                    }
                    return false;
                }
                break;
        }
    }
}

std::optional<DateTime> Resolve(ParsedFields f, bool textIsUtc, DateTimeStyles styles) {
    if (textIsUtc) {
        f.hasZone = true;
        f.zoneIsUtc = true;
        f.offsetSeconds = 0;
    }
    if (f.meridiem >= 0) {
        if (f.hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 5 PM becomes 17.
        f.hour = f.hour % 12 + (f.meridiem == 1 ? 12 : 0);
    }
    if (f.year == -1 || f.month == -1 || f.day == -1) {
        // Read once, so year, month and day come from the same moment. A text with no date gets
        // today's local date; a year alone gets 1 January; otherwise a missing year is this year,
        // and a missing month or day is 1.
        const DateTime today = DateTime::Now();
        if (f.month == -1 && f.day == -1) {
            if (f.year == -1) {
                f.year = today.Year();
                f.month = today.Month();
                f.day = today.Day();
            } else {
                f.month = 1;
                f.day = 1;
            }
        } else {
            if (f.year == -1) f.year = today.Year();
            if (f.month == -1) f.month = 1;
            if (f.day == -1) f.day = 1;
        }
    }
    // Reading checked digits, not ranges, so month 13 or 30 February is refused here. The fraction
    // is added below in ticks, hence 0 milliseconds.
    if (!ValidDateTime(f.year, f.month, f.day, f.hour, f.minute, f.second, 0)) return std::nullopt;
    int64_t ticks = TicksFromDate(f.year, f.month, f.day) + f.hour * TimeSpan::kTicksPerHour +
                    f.minute * TimeSpan::kTicksPerMinute + f.second * kTicksPerSecond + f.fraction;
    // A weekday in the text has to agree with the date: Mon, 02 Jan 2024 fails, as that was a
    // Tuesday.
    if (f.dayOfWeek >= 0 && static_cast<int>(DateTime(ticks).DayOfWeek()) != f.dayOfWeek) return std::nullopt;
    if (!f.hasZone) return DateTime(ticks, DateTimeKind::Unspecified);

    // Noon at +02:00 is 10:00 UTC, so the offset is subtracted. The range is tested before the
    // constructor, which would clamp instead of failing.
    const int64_t utcTicks = ticks - f.offsetSeconds * kTicksPerSecond;
    if (utcTicks < 0 || utcTicks > DateTime::kMaxTicks) return std::nullopt;
    const DateTime utc(utcTicks, DateTimeKind::Utc);
    // Only a UTC marker keeps the Utc kind, and only with RoundtripKind; a numeric +00:00 is
    // converted to local time like other offsets.
    if (styles == DateTimeStyles::RoundtripKind && f.zoneIsUtc) return utc;
    return utc.ToLocalTime();
}

// Builds 23 patterns: 9 for the first date form, which also allows a T before the time, 5 for each
// of the other two, and 4 times without a date. Parse tries them in this order.
std::vector<std::string> LenientPatterns() {
    const std::string_view dates[] = {"yyyy-M-d", "yyyy/M/d", "M/d/yyyy"};
    const std::string_view times[] = {"H:mm:ss.FFFFFFFK", "H:mmK", "h:mm:ss.FFFFFFF tt", "h:mm tt"};
    std::vector<std::string> patterns;
    for (std::string_view date : dates) {
        patterns.emplace_back(date);
        for (std::string_view time : times) {
            patterns.push_back(std::string(date) + " " + std::string(time));
            if (date == dates[0]) patterns.push_back(std::string(date) + "'T'" + std::string(time));
        }
    }
    for (std::string_view time : times) patterns.emplace_back(time);
    return patterns;
}

}  // namespace

// ---- DateTime --------------------------------------------------------------

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(ClampTicks(ticks, "ticks")), _kind(kind) {}

// A bad date is logged and the object keeps its default members. TryCreate reports the same
// failure as nullopt, without a log entry.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    if (auto value = TryCreate(year, month, day, hour, minute, second, millisecond, kind)) {
        *this = *value;
    } else {
        LogError("invalid date {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}; using the minimum date", year, month, day,
                 hour, minute, second, millisecond);
    }
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    if (!ValidDateTime(year, month, day, hour, minute, second, millisecond)) return std::nullopt;
    return DateTime(TicksFromDate(year, month, day) + hour * TimeSpan::kTicksPerHour +
                        minute * TimeSpan::kTicksPerMinute + second * kTicksPerSecond +
                        millisecond * TimeSpan::kTicksPerMillisecond,
                    kind);
}

DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Now() { return Clock::UtcNow().ToLocalTime(); }
DateTime DateTime::Today() { return Now().Date(); }

// 2000 and 2024 are leap years, 1900 is not.
bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const { return CivilFromTicks(_ticks).year; }
int DateTime::Month() const { return CivilFromTicks(_ticks).month; }
int DateTime::Day() const { return CivilFromTicks(_ticks).day; }

// Day 0 gives 1, Monday, in a week that starts with Sunday as 0. The cast spells out engine::
// because the plain name means this method here.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((_ticks / kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const int64_t days = _ticks / kTicksPerDay;
    return static_cast<int>(days - TicksFromDate(Year(), 1, 1) / kTicksPerDay) + 1;
}

DateTime DateTime::Add(TimeSpan span) const {
    const int64_t delta = span.Ticks();
    // Compares before adding, since the sum for a large positive span could overflow int64. The
    // kind is kept, also when clamped.
    if (delta > 0 ? _ticks > kMaxTicks - delta : _ticks < -delta) {
        LogWarning("DateTime {} + {} ticks is outside years 1..9999; clamped", _ticks, delta);
        return DateTime(delta > 0 ? kMaxTicks : 0, _kind);
    }
    return DateTime(_ticks + delta, _kind);
}

DateTime DateTime::AddTicks(int64_t ticks) const { return Add(TimeSpan(ticks)); }
DateTime DateTime::AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
DateTime DateTime::AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
DateTime DateTime::AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
DateTime DateTime::AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
DateTime DateTime::AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }

// Counts in whole months. 2024-01-31 plus 1: 2024 * 12 + 0 + 1 = 24289, which is year 2024 and
// month 2; day 31 is cut to 29, giving 2024-02-29. The time of day is carried over.
DateTime DateTime::AddMonths(int months) const {
    const Civil c = CivilFromTicks(_ticks);
    // 64 bits, so that a large months value cannot overflow the sum.
    const int64_t total = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    const int64_t year = FloorDiv(total, 12);
    if (year < 1 || year > 9999) {
        LogWarning("DateTime {:04}-{:02} + {} months is outside years 1..9999; clamped", c.year, c.month, months);
        return year < 1 ? DateTime(0, _kind) : DateTime(kMaxTicks, _kind);
    }
    const int month = static_cast<int>(total - year * 12) + 1;
    const int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
    return DateTime(TicksFromDate(static_cast<int>(year), month, day) + _ticks % kTicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const {
    // years * 12 could overflow int. 12000 years leaves the range from any date, so the shorter
    // step ends in the same clamped result.
    if (years > 12000 || years < -12000) return AddMonths(years > 0 ? 12000 * 12 : -12000 * 12);
    return AddMonths(years * 12);
}

// An Unspecified time is read as local here, while ToLocalTime reads it as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    const int64_t offset = LocalOffsetSecondsAtLocal(_ticks);
    return DateTime(ClampTicks(_ticks - offset * kTicksPerSecond, "converted to UTC"), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    const int64_t offset = LocalOffsetSecondsAtUtc(_ticks);
    return DateTime(ClampTicks(_ticks + offset * kTicksPerSecond, "converted to local time"), DateTimeKind::Local);
}

int64_t DateTime::ToUnixSeconds() const {
    // Unlike ToUniversalTime, this takes an Unspecified time as UTC.
    const int64_t utc = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    return FloorDiv(utc - kUnixEpochTicks, kTicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
    const int64_t utc = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    return FloorDiv(utc - kUnixEpochTicks, TimeSpan::kTicksPerMillisecond);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // Tested before the multiplication below, which could overflow for large values.
    if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds) {
        LogWarning("unix time {} s is outside years 1..9999; clamped", seconds);
        return DateTime(seconds < kMinUnixSeconds ? 0 : kMaxTicks, DateTimeKind::Utc);
    }
    return DateTime(kUnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    if (milliseconds < kMinUnixSeconds * 1000 || milliseconds > kMaxUnixSeconds * 1000 + 999) {
        LogWarning("unix time {} ms is outside years 1..9999; clamped", milliseconds);
        return DateTime(milliseconds < 0 ? 0 : kMaxTicks, DateTimeKind::Utc);
    }
    return DateTime(kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond, DateTimeKind::Utc);
}

std::string DateTime::ToString(std::string_view format) const {
    const auto standard = ExpandStandard(format);
    if (!standard) {
        LogError("unknown DateTime format '{}'", format);
        return {};
    }
    const Civil c = CivilFromTicks(_ticks);
    const int hour = Hour();
    const int64_t fraction = _ticks % kTicksPerSecond;
    // Looked up only when a K or z field needs it. An Unspecified time counts as local for z.
    auto offsetSeconds = [&] {
        return _kind == DateTimeKind::Utc ? int64_t{0} : LocalOffsetSecondsAtLocal(_ticks);
    };

    std::string out;
    out.reserve(32);
    FormatReader reader(standard->pattern);
    while (true) {
        const Token token = reader.Next();
        if (token.type == Token::Type::End) break;
        if (token.type == Token::Type::Error) {
            LogError("malformed DateTime format '{}'", format);
            return {};
        }
        if (token.type == Token::Type::Literal) {
            out.push_back(token.letter);
            continue;
        }
        const int count = token.count;
        switch (token.letter) {
            case 'y':
                if (count <= 2) AppendPadded(out, c.year % 100, count);
                else AppendPadded(out, c.year, count);
                break;
            case 'M':
                if (count <= 2) AppendPadded(out, c.month, count);
                else out += count == 3 ? kMonthNames[c.month - 1].substr(0, 3) : kMonthNames[c.month - 1];
                break;
            case 'd':
                if (count <= 2) {
                    AppendPadded(out, c.day, count);
                } else {
                    const std::string_view name = kDayNames[static_cast<size_t>(DayOfWeek())];
                    out += count == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H': AppendPadded(out, hour, std::min(count, 2)); break;
            // Hours 0 and 12 both print as 12, and 13 prints as 1.
            case 'h': AppendPadded(out, hour % 12 == 0 ? 12 : hour % 12, std::min(count, 2)); break;
            case 'm': AppendPadded(out, Minute(), std::min(count, 2)); break;
            case 's': AppendPadded(out, Second(), std::min(count, 2)); break;
            case 'f':
            case 'F': {
                if (count > 7) {
                    LogError("DateTime format '{}' asks for more than 7 fraction digits", format);
                    return {};
                }
                int64_t digits = fraction;
                // Cuts, does not round: 1234567 ticks with fff give 123.
                for (int i = count; i < 7; ++i) digits /= 10;
                if (token.letter == 'f') {
                    AppendPadded(out, digits, count);
                    break;
                }
                int width = count;
                // Drops trailing zeros but keeps leading ones: 500,000 ticks with FFF are 050,
                // printed as 05.
                while (width > 0 && digits % 10 == 0) {
                    digits /= 10;
                    --width;
                }
                // When no digits are left, a point written just before is taken back, so ss.FFF
                // prints a whole second as 45.
                if (width > 0) AppendPadded(out, digits, width);
                else if (!out.empty() && out.back() == '.') out.pop_back();
                break;
            }
            case 't': {
                const std::string_view mark = hour < 12 ? "AM" : "PM";
                out += count == 1 ? mark.substr(0, 1) : mark;
                break;
            }
            case 'K':
                // An Unspecified time prints nothing for K, just as ParseField accepts nothing
                // there.
                if (_kind == DateTimeKind::Utc) out.push_back('Z');
                else if (_kind == DateTimeKind::Local) AppendOffset(out, offsetSeconds(), 3);
                break;
            case 'z': AppendOffset(out, offsetSeconds(), std::min(count, 3)); break;
            default: break;
        }
    }
    return out;
}

// A bad format is logged; text that does not fit it gives nullopt with no log entry here. The
// whole text has to match, and spaces are not trimmed.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format, DateTimeStyles styles) {
    const auto standard = ExpandStandard(format);
    if (!standard) {
        LogError("unknown DateTime format '{}'", format);
        return std::nullopt;
    }
    if (!IsValidPattern(standard->pattern)) {
        LogError("malformed DateTime format '{}'", format);
        return std::nullopt;
    }
    ParsedFields fields;
    if (!ParseWithPattern(text, standard->pattern, fields)) return std::nullopt;
    return Resolve(fields, standard->textIsUtc, styles);
}

std::optional<DateTime> DateTime::Parse(std::string_view text, DateTimeStyles styles) {
    static const std::vector<std::string> kPatterns = LenientPatterns();
    auto isSpace = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    for (const std::string& pattern : kPatterns) {
        // Fresh for each pattern, as a failed try leaves some fields filled in.
        ParsedFields fields;
        // The first pattern that fits decides, even if Resolve then refuses: 2024-13-01 fits the
        // first one and gives nullopt for its month. 5/6/2024 fits only the month-first form and
        // is read as 6 May.
        if (ParseWithPattern(text, pattern, fields)) return Resolve(fields, false, styles);
    }
    return std::nullopt;
}

}  // namespace engine
