/*
 * Pins down the text rules for numbers with tables of input and expected output, in both
 * directions. Formatting rows check the plain and the grouped form together, and parsing rows hold
 * either a value or nullopt for text that must be refused. Further tests cover the limits of each
 * numeric type, the round trip from double to text and back, and a process locale that uses a
 * decimal comma.
 */
#include "engine/util/number_format.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// One row drives both formatters, so they are held to the same rounding and may differ only in
// commas.
struct FormatCase {
    double value;
    int decimals;
    const char* fixed;
    const char* number;
};

TEST(NumberFormat, FixedAndGroupedRoundHalfAwayFromZeroOnShortestDigits) {
    // Several rows aim at one step each. 999999.5 carries through six nines and gains a digit, and
    // with it a second comma. 5e-8 at 7 decimals has nothing but zeros until the dropped 5 rounds
    // the last place up. The -1 in the last row is clamped to 0 decimals.
    const FormatCase cases[] = {
        {0.5, 0, "1", "1"},
        {1.5, 0, "2", "2"},
        {2.5, 0, "3", "3"},
        {-2.5, 0, "-3", "-3"},
        {-0.5, 0, "-1", "-1"},
        {0.125, 2, "0.13", "0.13"},
        {1.005, 2, "1.01", "1.01"},  // shortest digits "1.005", though the double is just below
        {2.675, 2, "2.68", "2.68"},
        {0.0049, 2, "0.00", "0.00"},
        {-0.001, 2, "0.00", "0.00"},  // a zero result carries no sign
        {-0.0, 0, "0", "0"},
        {0.0, 3, "0.000", "0.000"},
        {9.995, 2, "10.00", "10.00"},
        {999999.5, 0, "1000000", "1,000,000"},
        {-1234567.891, 2, "-1234567.89", "-1,234,567.89"},
        {123.0, 2, "123.00", "123.00"},
        {1234.0, 0, "1234", "1,234"},
        {1e15, 0, "1000000000000000", "1,000,000,000,000,000"},
        {1e21, 1, "1000000000000000000000.0", "1,000,000,000,000,000,000,000.0"},
        {123456789012.345, 1, "123456789012.3", "123,456,789,012.3"},  // shortest: ...012.345 -> .3
        {0.1 + 0.2, 17, "0.30000000000000004", "0.30000000000000004"},
        {1e-7, 7, "0.0000001", "0.0000001"},
        {5e-8, 7, "0.0000001", "0.0000001"},
        {3.14159, -1, "3", "3"},
    };
    for (const auto& c : cases) {
        // Names the failing row, since both expectations below share the same source lines for the
        // whole table.
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals << " decimals");
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.fixed);
        EXPECT_EQ(FormatNumber(c.value, c.decimals), c.number);
    }
}

TEST(NumberFormat, NonFiniteUseInvariantSymbols) {
    // The two decimals asked for leave no trace in the result, because these values return before
    // any digits are made.
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2), "NaN");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(NumberFormat, FormatIntPadsAfterTheSign) {
    struct Case {
        long long value;
        int minDigits;
        const char* expected;
    };
    // The minimum long long has a magnitude that does not fit its own type, so it tests the
    // unsigned negation. The maximum has 19 digits, so asking for 20 adds exactly one zero.
    const Case cases[] = {
        {5, 2, "05"},
        {-5, 2, "-05"},
        {123, 2, "123"},
        {0, 0, "0"},
        {0, 3, "000"},
        {std::numeric_limits<long long>::min(), 1, "-9223372036854775808"},
        {std::numeric_limits<long long>::max(), 20, "09223372036854775807"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatInt(c.value, c.minDigits), c.expected) << c.value;
}

TEST(NumberFormat, ParseIntAcceptsOnlyASignedDecimalWithSpaces) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    // The limits come in pairs, the last accepted value and the first refused one on each side.
    // 2147483648 is read fully and then fails the int check, while the row of 23 nines already
    // overflows the 64-bit magnitude, which is a different branch. "+" and "+-5" fail because a
    // digit must follow the sign.
    const Case cases[] = {
        {"42", 42},
        {"007", 7},
        {"+5", 5},
        {"-0", 0},
        {"  -17\t\n", -17},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"5-", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt},  // full-width digit one
    };
    for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << '"' << c.text << '"';
}

TEST(NumberFormat, ParseInt64CoversTheFullRange) {
    EXPECT_EQ(ParseInt64("9223372036854775807"), std::numeric_limits<long long>::max());
    EXPECT_EQ(ParseInt64("-9223372036854775808"), std::numeric_limits<long long>::min());
    // One past the maximum still fits the unsigned magnitude, so it is the range check, not
    // from_chars, that refuses it. With a minus sign the same digits are valid, as the line above
    // shows.
    EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseInt64(" 3000000000 "), 3000000000LL);
}

TEST(NumberFormat, ParseDoubleTable) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // The refused rows fail at different points. "e5" and "inf" do not begin with a digit or dot.
    // "." gets past that test but holds no digits. "1e", "1.5f", "1,5" and "0x1p3" have a valid
    // start, after which from_chars stops short of the end.
    const Case cases[] = {
        {"1.5", 1.5},
        {" -2.25 ", -2.25},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"007.5", 7.5},
        {"1e3", 1000.0},
        {"1E-3", 0.001},
        {"-1.5e+2", -150.0},
        {"1e-400", 0.0},  // underflow reads as zero
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1,5", std::nullopt},
        {"1,000.5", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1.5f", std::nullopt},
        {"0x1p3", std::nullopt},
        {"inf", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5 2", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.expected) << '"' << c.text << '"';

    EXPECT_EQ(ParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseDouble("-infinity"), -std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ cannot be used. The fallback 0.0 makes an empty
    // result fail the check.
    EXPECT_TRUE(std::isnan(ParseDouble("NaN").value_or(0.0)));
}

// The largest float is about 3.403e38, so 3.5e38 must be refused although a double could hold it.
// 1e-50 lies below the smallest float above zero and reads as 0.
TEST(NumberFormat, ParseFloatRangeIsTheFloatRange) {
    EXPECT_EQ(ParseFloat("3.4e38"), 3.4e38f);
    EXPECT_EQ(ParseFloat("3.5e38"), std::nullopt);
    EXPECT_EQ(ParseFloat("1e-50"), 0.0f);
    EXPECT_EQ(ParseFloat("0.1"), 0.1f);
}

TEST(NumberFormat, FormattedValuesReadBackExactly) {
    const double values[] = {0.1, 1.0 / 3.0, -123456.789, 1e-5, 6.02214076e23};
    // Forty decimals are enough to show every digit of the shortest form of these values, so
    // nothing is rounded away and the text identifies the same double.
    for (double v : values) EXPECT_EQ(ParseDouble(FormatFixed(v, 40)), v) << v;
}

TEST(NumberFormat, IgnoresTheProcessLocale) {
    // A comma-decimal locale must not leak into either direction.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    // The second name is tried only if the first is not installed. A failed setlocale changes
    // nothing, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no comma-decimal locale installed";
    }
    // A formatter that followed the locale would swap the two marks here and give "1.234,5" under
    // German rules.
    EXPECT_EQ(FormatNumber(1234.5, 1), "1,234.5");
    EXPECT_EQ(ParseDouble("1.25"), 1.25);
    // The checks above are EXPECT, not ASSERT, so a failure still reaches this line and later
    // tests get their locale back.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace engine
