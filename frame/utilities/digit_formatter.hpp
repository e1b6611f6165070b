#pragma once
// Short texts for counts, amounts and durations shown in the interface.
#include <array>
#include <string>
#include <string_view>

namespace game {

class DigitFormatter {
public:
    static constexpr std::array<std::string_view, 6> Suffixes = {"", "K", "M", "B", "T", "Q"};

    /// 1500 -> "1.5K", 2 500 000 -> "2.5M". The suffix is chosen before rounding,
    /// so 999 999 gives "1000K"; past "Q" the quotient keeps growing.
    static std::string FormatNumber(double number, int decimalPlaces);
    static std::string FormatNumber(double number) { return FormatNumber(number, 1); }
    /// Fixed point with `decimalPlaces` decimals (halves away from zero, always a
    /// "." separator) and trailing zeros and a bare "." removed: 1.50 -> "1.5".
    static std::string FormatSmallNumber(double number, int decimalPlaces);
    /// "mm:ss" below an hour, "m:ss" with unpadded minutes from 3600 on; negatives count as 0.
    static std::string FormatSecondsAsMinutesSeconds(int totalSeconds);
    /// "hh:mm:ss", hours not capped; negatives count as 0.
    static std::string FormatSecondsAsHoursMinutesSeconds(int totalSeconds);
};

}  // namespace game
