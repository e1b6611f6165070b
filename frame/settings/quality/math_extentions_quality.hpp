#pragma once
// Small numeric conversions of the quality widgets: wrapping, clamping and
// packing of 0..1 and -1..1 values into bytes.
#include <cstdint>

namespace game {

class MathExtentions_Quality {
public:
    /// Wrapped into minValue..maxValue inclusive; minValue when the range is empty.
    static int Repeat(int value, int minValue, int maxValue);
    /// Wrapped into [minValue, maxValue); minValue when the range is empty.
    static float Repeat(float value, float minValue, float maxValue);
    static float Abs(float value);
    static int Abs(int value);
    /// 0..1 (NaN gives the lower bound, as in every clamp here).
    static float Clamp(float value);
    static float Clamp(float value, float minValue, float maxValue);
    /// |value|, at most 1.
    static float AbsClamp(float value);
    static float AbsClamp(float value, float minValue, float maxValue);
    /// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static int ToInt(float value);
    /// 0..1 -> 0..255.
    static std::uint8_t ToByte01(float value);
    /// 0..255 -> 0..1 (255 gives 1.0000002).
    static float ToFloat01(std::uint8_t value);
    /// -1..1 -> 0..255 (0 gives 128).
    static std::uint8_t ToByte(float value);
    /// 0..255 -> -1..0.9921875 (128 gives 0).
    static float ToFloat(std::uint8_t value);
};

}  // namespace game
