#pragma once
// Deterministic 32-bit congruential generator: the same seed gives the same
// numbers on every device.
#include <cstdint>

namespace game {

class LinearCongruentialGenerator {
public:
    static constexpr uint32_t A = 1664525;
    static constexpr uint32_t C = 1013904223;
    static constexpr uint32_t M = 4294967295u;  // 2^32 - 1: the wrapped value M reads as 0

    explicit LinearCongruentialGenerator(uint32_t seed) : _state(seed) {}

    uint32_t NextUInt();
    /// [0, 1]; a value near 2^32 rounds to exactly 1 in single precision.
    float NextFloat();
    float Range(float min, float max);
    /// [minInclusive, maxExclusive). minInclusive >= maxExclusive is logged
    /// ("minInclusive must be less than maxExclusive.") and gives minInclusive
    /// without drawing.
    int NextInt(int minInclusive, int maxExclusive);

    uint32_t State() const { return _state; }

private:
    uint32_t _state;
};

}  // namespace game
