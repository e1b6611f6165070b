#pragma once
// Marsaglia's 32-bit xorshift (13, 17, 5): deterministic from its seed.
#include <cstdint>

namespace game {

class Xorshift {
public:
    /// Used in place of a zero seed, which would give zeros forever.
    static constexpr uint32_t kFallbackSeed = 2463534242u;

    /// Seed 0 is logged ("Seed cannot be zero.") and kFallbackSeed is used.
    explicit Xorshift(uint32_t seed);

    uint32_t NextUInt();
    /// [0, 1]; a value near 2^32 rounds to exactly 1 in single precision.
    float NextFloat();
    float Range(float min, float max);
    /// [minInclusive, maxExclusive). minInclusive >= maxExclusive is logged and
    /// gives minInclusive without drawing.
    int NextInt(int minInclusive, int maxExclusive);

    uint32_t State() const { return _state; }

private:
    uint32_t _state;
};

}  // namespace game
