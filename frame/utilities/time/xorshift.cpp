/*
 * Steps a 32-bit state through three shift-and-xor operations and derives floats and ranged
 * integers from the new state.
 */
#include "frame/utilities/time/xorshift.hpp"

#include "engine/base/log.hpp"
#include "frame/utilities/time/random_draws.hpp"

namespace game {

Xorshift::Xorshift(uint32_t seed) : _state(seed) {
    if (seed == 0) {
        engine::LogError("Seed cannot be zero.");
        _state = kFallbackSeed;
    }
}

uint32_t Xorshift::NextUInt() {
    uint32_t x = _state;
    // From state 1, this gives 8193; the right shift adds nothing, as 8193 >> 17 is 0; the last
    // step gives 270369.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    _state = x;
    return x;
}

float Xorshift::NextFloat() { return random_draws::UnitFloat(NextUInt()); }

float Xorshift::Range(float min, float max) { return (max - min) * NextFloat() + min; }

int Xorshift::NextInt(int minInclusive, int maxExclusive) {
    return random_draws::NextInt(*this, minInclusive, maxExclusive);
}

}  // namespace game
