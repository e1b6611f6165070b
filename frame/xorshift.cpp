/*
 * Produces a repeatable number stream from one 32-bit state, which NextUInt advances and the float
 * and integer ranges scale.
 */
#include "frame/xorshift.hpp"

#include "engine/base/log.hpp"

namespace game {

// Zero is a fixed point of the shifts and XORs, so a zero state would return 0 for ever.
Xorshift::Xorshift(uint32_t seed) : _state(seed) {
    if (seed == 0) {
        engine::LogError("Seed cannot be zero.");
        _state = kFallbackSeed;
    }
}

uint32_t Xorshift::NextUInt() {
    uint32_t x = _state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _state = x;
    return x;
}

float Xorshift::NextFloat() { return static_cast<float>(NextUInt()) * 0x1p-32f; }

float Xorshift::Range(float min, float max) { return (max - min) * NextFloat() + min; }

int Xorshift::NextInt(int minInclusive, int maxExclusive) {
    // An empty range would divide by zero.
    if (minInclusive >= maxExclusive) {
        engine::LogError("minInclusive must be less than maxExclusive.");
        return minInclusive;
    }
    // Unsigned subtraction keeps the width right where int would overflow: from -2147483648 to
    // 2147483647 it gives 4294967295.
    const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + NextUInt() % span);
}

}  // namespace game
