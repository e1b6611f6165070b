/*
 * Turns numbers and seconds into short interface texts. FormatNumber sets the sign aside, divides
 * by 1000 until a suffix fits and leaves rounding and zero trimming to FormatSmallNumber. The two
 * clock formatters work in whole seconds and raise negative input to 0 first.
 */
#include "frame/utilities/digit_formatter.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/util/number_format.hpp"

namespace game {

std::string DigitFormatter::FormatNumber(double number, int decimalPlaces) {
    // Infinity would otherwise stay infinite through the divisions and pick up the last suffix.
    if (!std::isfinite(number)) return engine::FormatFixed(number, decimalPlaces);
    if (number < 0) {
        std::string magnitude = FormatNumber(-number, decimalPlaces);
        // A value that rounds to zero shows no sign: -0.04 reads "0", not "-0".
        if (magnitude.find_first_not_of("0.") == std::string::npos) return magnitude;
        return "-" + magnitude;
    }
    if (number < 1000) return FormatSmallNumber(number, decimalPlaces);
    size_t i = 0;
    // Stops at the last suffix, so 1e21 is divided five times and reads 1000000Q.
    while (number >= 1000 && i < Suffixes.size() - 1) {
        number /= 1000;
        ++i;
    }
    return FormatSmallNumber(number, decimalPlaces) + std::string(Suffixes[i]);
}

std::string DigitFormatter::FormatSmallNumber(double number, int decimalPlaces) {
    std::string text = engine::FormatFixed(number, decimalPlaces);
    // Without a point the zeros belong to the integer: 100 must not shrink to 1.
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::string DigitFormatter::FormatSecondsAsMinutesSeconds(int totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    const int minutes = totalSeconds / 60;
    const int seconds = totalSeconds % 60;
    if (totalSeconds < 3600) return fmt::format("{:02}:{:02}", minutes, seconds);
    return fmt::format("{}:{:02}", minutes, seconds);
}

std::string DigitFormatter::FormatSecondsAsHoursMinutesSeconds(int totalSeconds) {
    if (totalSeconds < 0) totalSeconds = 0;
    return fmt::format("{:02}:{:02}:{:02}", totalSeconds / 3600, totalSeconds % 3600 / 60, totalSeconds % 60);
}

}  // namespace game
