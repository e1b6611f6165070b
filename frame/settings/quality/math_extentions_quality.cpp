/*
 * Wraps, clamps and converts numbers for the graphics settings. The one-argument forms and the
 * byte conversions are built on the three-argument Clamp, which also settles NaN, so the casts to
 * integer types see only values that fit.
 */
#include "frame/settings/quality/math_extentions_quality.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {

int MathExtentions_Quality::Repeat(int value, int minValue, int maxValue) {
    if (maxValue < minValue) return minValue;
    // Counted in 64 bits because the full int range holds 2^32 values, more than an int can count.
    const long long range = static_cast<long long>(maxValue) - minValue + 1;
    long long offset = (static_cast<long long>(value) - minValue) % range;
    // The remainder keeps the sign of the dividend: Repeat(-1, 0, 2) has range 3 and offset -1,
    // which becomes 2.
    if (offset < 0) offset += range;
    return static_cast<int>(minValue + offset);
}

float MathExtentions_Quality::Repeat(float value, float minValue, float maxValue) {
    const float range = maxValue - minValue;
    // Written as a negated comparison so that a NaN bound also ends here.
    if (!(range > 0.f) || !std::isfinite(value)) return minValue;
    float offset = std::fmod(value - minValue, range);
    if (offset < 0.f) offset += range;
    const float wrapped = minValue + offset;
    // Adding range to a tiny negative offset can round up to maxValue itself, which the half-open
    // range excludes.
    return wrapped < maxValue ? wrapped : minValue;
}

float MathExtentions_Quality::Abs(float value) { return std::fabs(value); }

int MathExtentions_Quality::Abs(int value) {
    // |INT_MIN| does not fit: the largest int is the nearest answer.
    return value == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : std::abs(value);
}

float MathExtentions_Quality::Clamp(float value) { return Clamp(value, 0.f, 1.f); }

float MathExtentions_Quality::Clamp(float value, float minValue, float maxValue) {
    // Every comparison with NaN is false, so the negation sends NaN to minValue.
    if (!(value >= minValue)) return minValue;
    if (value > maxValue) return maxValue;
    return value;
}

float MathExtentions_Quality::AbsClamp(float value) { return Clamp(Abs(value), 0.f, 1.f); }

float MathExtentions_Quality::AbsClamp(float value, float minValue, float maxValue) {
    return Clamp(Abs(value), minValue, maxValue);
}

int MathExtentions_Quality::ToInt(float value) {
    const float limited =
        Clamp(value, static_cast<float>(std::numeric_limits<int>::min()), 2147483520.f /* largest float below 2^31 */);
    return static_cast<int>(std::nearbyint(limited));
}

std::uint8_t MathExtentions_Quality::ToByte01(float value) {
    return static_cast<std::uint8_t>(ToInt(Clamp(value) * 255.f));
}

float MathExtentions_Quality::ToFloat01(std::uint8_t value) { return static_cast<float>(value) * 0.00392157f; }

std::uint8_t MathExtentions_Quality::ToByte(float value) {
    // 1 maps to 256, one more than a byte holds, hence the limit below; 0.5 gives 192 and -1 gives
    // 0.
    const int whole = static_cast<int>(Clamp(value, -1.f, 1.f) * 128.f + 128.f);
    return static_cast<std::uint8_t>(whole > 255 ? 255 : whole);
}

float MathExtentions_Quality::ToFloat(std::uint8_t value) { return (static_cast<float>(value) - 128.f) / 128.f; }

}  // namespace game
