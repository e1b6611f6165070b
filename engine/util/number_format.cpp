/*
 * Turns numbers into text and back by working on decimal digits, independent of the locale. A
 * double is first screened for NaN and infinity, then expanded into rounded digit strings, and
 * finally joined with sign, commas and dot. Parsing trims the text, takes off one sign, lets
 * from_chars read the rest and demands that it consumed everything. Bad input comes back as an
 * empty optional, and no state is kept between calls.
 */
#include "engine/util/number_format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

// Caps decimals as well as integer padding, which bounds the length of the strings built below.
constexpr int kMaxDecimals = 100;

// The range from '\t' to '\r' also takes in line feed, vertical tab and form feed. std::isspace
// would depend on the C locale and is undefined for negative char values.
bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimAsciiSpace(std::string_view s) {
    while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The four-iterator form of std::equal also compares lengths, so "inf" does not match "infinity".
bool EqualsAsciiIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// Rounded fixed-point text of |value|: integer digits, then the fraction.
struct FixedDigits {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

// Rounds on text, not in binary. For 1.005 with 2 decimals the digits are "1005" with exponent 0;
// places 0 to -2 give "100", the next digit 5 rounds that up to "101", and the split yields "1"
// and "01". The value must be finite, which callers ensure through NonFinite.
FixedDigits ToFixedDigits(double value, int decimals) {
    // Shortest round-trip digits first, as "d.ddde±x", then decimal rounding on those.
    char buf[64];
    // The shortest scientific form of a double takes at most 24 characters, so the buffer is large
    // enough.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
    std::string_view sci(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);

    FixedDigits out;
    if (!sci.empty() && sci.front() == '-') {
        out.negative = true;
        sci.remove_prefix(1);
    }
    std::string digits;
    size_t i = 0;
    for (; i < sci.size() && sci[i] != 'e'; ++i) {
        if (IsDigit(sci[i])) digits.push_back(sci[i]);
    }
    int exponent = 0;
    if (i < sci.size()) {
        std::string_view expText = sci.substr(i + 1);
        // from_chars accepts a leading minus but not a plus, so the '+' of "e+21" has to go first.
        if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
        std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    }
    if (digits.empty()) digits.push_back('0');

    // Digit with place value 10^place.
    auto digitAt = [&](int place) -> char {
        // Places outside the stored digits read as '0'. This supplies trailing zeros for 1e21 and
        // leading zeros for 0.005, whose exponent -3 makes k negative at place 0.
        const long long k = static_cast<long long>(exponent) - place;
        return (k >= 0 && k < static_cast<long long>(digits.size())) ? digits[static_cast<size_t>(k)] : '0';
    };
    // Starting no lower than place 0 gives values below one their "0" before the dot.
    const int topPlace = std::max(exponent, 0);
    std::string all;
    all.reserve(static_cast<size_t>(topPlace + decimals + 2));
    for (int place = topPlace; place >= -decimals; --place) all.push_back(digitAt(place));

    // The first dropped digit settles the rounding, because an exact half also goes up. The sign
    // is held apart, so going up means away from zero for negatives too.
    if (digitAt(-decimals - 1) >= '5') {
        size_t pos = all.size();
        while (pos > 0) {
            --pos;
            if (all[pos] == '9') {
                all[pos] = '0';
            } else {
                ++all[pos];
                break;
            }
            // Position 0 is reached here only after a 9 became 0, so the carry needs a new leading
            // digit. For 9.995 with 2 decimals, "999" turns into "000" and then "1000", which
            // splits into "10" and "00".
            if (pos == 0) all.insert(all.begin(), '1');
        }
    }
    // Counted from the end, so a digit added by the carry lands in the integer part.
    const size_t intCount = all.size() - static_cast<size_t>(decimals);
    out.integer = all.substr(0, intCount);
    out.fraction = all.substr(intCount);
    // Must come after rounding: -0.001 becomes all zeros only once it is cut to two decimals.
    if (std::all_of(all.begin(), all.end(), [](char c) { return c == '0'; })) out.negative = false;
    return out;
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    return std::nullopt;
}

std::string Compose(const FixedDigits& d, bool grouped) {
    std::string s;
    if (d.negative) s.push_back('-');
    if (grouped) {
        const size_t n = d.integer.size();
        for (size_t i = 0; i < n; ++i) {
            // n - i is the number of digits still to write. With "1234567" commas go in at i = 1
            // (six left) and i = 4 (three left).
            if (i > 0 && (n - i) % 3 == 0) s.push_back(',');
            s.push_back(d.integer[i]);
        }
    } else {
        s += d.integer;
    }
    if (!d.fraction.empty()) {
        s.push_back('.');
        s += d.fraction;
    }
    return s;
}

// Reads the magnitude as unsigned long long and applies sign and range afterwards, so that the
// minimum value, whose magnitude exceeds the maximum, can still be parsed.
template <typename T>
std::optional<T> ParseIntegral(std::string_view text) {
    std::string_view s = TrimAsciiSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Turns away empty text, a lone sign and a second sign such as "+-5".
    if (s.empty() || !IsDigit(s.front())) return std::nullopt;
    unsigned long long magnitude = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    // ec reports a magnitude beyond 64 bits, and the pointer check catches trailing text such as
    // "12a".
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;

    using U = std::make_unsigned_t<T>;
    const auto maxPositive = static_cast<unsigned long long>(std::numeric_limits<T>::max());
    if (!negative) {
        if (magnitude > maxPositive) return std::nullopt;
        return static_cast<T>(magnitude);
    }
    // The negative side reaches one further: for int, 2147483648 is allowed here but refused
    // above.
    if (magnitude > maxPositive + 1) return std::nullopt;
    // Two's complement negation in the unsigned type keeps the minimum value exact.
    return static_cast<T>(static_cast<U>(0) - static_cast<U>(magnitude));
}

// Decimal exponent of the leading significant digit of an already-validated
// number, saturated; only used to tell underflow from overflow.
long long LeadingDecimalExponent(std::string_view s) {
    long long intDigits = 0;
    long long leadingFractionZeros = 0;
    bool seenNonZero = false;
    bool inFraction = false;
    size_t i = 0;
    for (; i < s.size() && (IsDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            inFraction = true;
            continue;
        }
        if (!inFraction) {
            // Leading zeros do not count, so "007.5" has one integer digit.
            if (seenNonZero || s[i] != '0') {
                seenNonZero = true;
                ++intDigits;
            }
        } else if (!seenNonZero) {
            if (s[i] == '0') {
                ++leadingFractionZeros;
            } else {
                seenNonZero = true;
            }
        }
    }
    long long exp = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        // Saturating at a billion keeps a very long exponent from overflowing the sum.
        for (; i < s.size() && IsDigit(s[i]); ++i) exp = std::min(exp * 10 + (s[i] - '0'), 1'000'000'000LL);
        if (expNegative) exp = -exp;
    }
    // "123" gives 2, and "0.005" has two zeros after the dot and gives -3. The written exponent is
    // then added, so "1e-400" ends at -400.
    const long long lead = intDigits > 0 ? intDigits - 1 : -(leadingFractionZeros + 1);
    return lead + exp;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
    std::string_view s = TrimAsciiSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Compared after the sign is removed, so "-infinity" works. For "nan" the sign has no effect.
    if (EqualsAsciiIgnoreCase(s, "infinity")) {
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (EqualsAsciiIgnoreCase(s, "nan")) return std::numeric_limits<T>::quiet_NaN();
    // from_chars would also take "inf", "nan(...)" and a second sign.
    if (s.empty() || !(IsDigit(s.front()) || s.front() == '.')) return std::nullopt;

    T value{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Checked before the range error, because from_chars moves ptr past the whole number even when
    // it is out of range. Otherwise "1e-400x" would read as zero.
    if (ptr != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // The same error code covers too large and too small, so the decimal exponent decides: 400
        // is refused, -400 becomes zero.
        if (LeadingDecimalExponent(s) >= 0) return std::nullopt;
        value = T{0};
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    if (auto special = NonFinite(value)) return *special;
    return Compose(ToFixedDigits(value, std::clamp(decimals, 0, kMaxDecimals)), false);
}

std::string FormatNumber(double value, int decimals) {
    if (auto special = NonFinite(value)) return *special;
    return Compose(ToFixedDigits(value, std::clamp(decimals, 0, kMaxDecimals)), true);
}

std::string FormatInt(long long value, int minDigits) {
    const bool negative = value < 0;
    // Negating as unsigned is defined for the minimum long long too, whose magnitude no long long
    // can hold.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), magnitude);
    std::string_view digits(buf, ec == std::errc() ? static_cast<size_t>(end - buf) : 0);
    const size_t width = static_cast<size_t>(std::clamp(minDigits, 0, kMaxDecimals));
    std::string s;
    if (negative) s.push_back('-');
    // Padding goes in after the sign and is measured on digits alone, so -5 with two digits gives
    // "-05".
    if (digits.size() < width) s.append(width - digits.size(), '0');
    s += digits;
    return s;
}

std::optional<int> ParseInt(std::string_view text) { return ParseIntegral<int>(text); }
std::optional<long long> ParseInt64(std::string_view text) { return ParseIntegral<long long>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }

}  // namespace engine
