/*
 * Checks the number and clock texts against tables of inputs and expected strings, with values
 * around the points where the format changes.
 */
#include "frame/utilities/digit_formatter.hpp"

#include <gtest/gtest.h>

namespace game {
namespace {

struct NumberCase {
    double number;
    int decimals;
    const char* text;
};

// 1.25 and 2.5 are exact in binary, so rounding halves to even would give 1.2 and 2 and fail here.
TEST(DigitFormatter, FormatsNumbersWithSuffixes) {
    const NumberCase cases[] = {
        {0, 1, "0"},
        {12, 1, "12"},
        {12.34, 1, "12.3"},
        {1000, 1, "1K"},
        {1234, 1, "1.2K"},
        {1500, 1, "1.5K"},
        {2'500'000, 1, "2.5M"},
        {-1500, 1, "-1.5K"},
        {-0.5, 1, "-0.5"},
        // The suffix is chosen before rounding.
        {999.96, 1, "1000"},
        {999'999, 1, "1000K"},
        {1e21, 1, "1000000Q"},
        {1234, 0, "1K"},
        {1600, 0, "2K"},
        {100, 2, "100"},
        // Halves round away from zero, on the number as written.
        {1.25, 1, "1.3"},
        {1250, 1, "1.3K"},
        {0.05, 1, "0.1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        // Rounded to nothing, a negative shows no sign.
        {-0.04, 1, "0"},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(DigitFormatter::FormatNumber(c.number, c.decimals), c.text) << c.number << " / " << c.decimals;
    // The overload without a decimal count must act as one decimal place.
    EXPECT_EQ(DigitFormatter::FormatNumber(1500), "1.5K");
}

// 3725 tells the two formatters apart: 62 minutes and 5 seconds in one, 1 hour, 2 minutes and 5
// seconds in the other. The 360000 row needs three digits for the hours.
TEST(DigitFormatter, FormatsSecondsAsClockTexts) {
    const std::pair<int, const char*> minutes[] = {{-5, "00:00"}, {65, "01:05"}, {3599, "59:59"}, {3600, "60:00"},
                                                   {3725, "62:05"}};
    for (const auto& [seconds, text] : minutes)
        EXPECT_EQ(DigitFormatter::FormatSecondsAsMinutesSeconds(seconds), text) << seconds;
    const std::pair<int, const char*> hours[] = {{-1, "00:00:00"}, {3725, "01:02:05"}, {360'000, "100:00:00"}};
    for (const auto& [seconds, text] : hours)
        EXPECT_EQ(DigitFormatter::FormatSecondsAsHoursMinutesSeconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace game
