/*
 * Steps one 32-bit state with a linear congruential formula; the float and integer draws all
 * advance it through NextUInt, so the order of calls decides the sequence.
 */
#include "frame/linear_congruential_generator.hpp"

#include "engine/base/log.hpp"

namespace game {

uint32_t LinearCongruentialGenerator::NextUInt() {
    _state = A * _state + C;  // unsigned arithmetic wraps mod 2^32
    if (_state == M) _state = 0;
    return _state;
}

float LinearCongruentialGenerator::NextFloat() { return static_cast<float>(NextUInt()) * 0x1p-32f; }

float LinearCongruentialGenerator::Range(float min, float max) { return (max - min) * NextFloat() + min; }

int LinearCongruentialGenerator::NextInt(int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) {
        engine::LogError("minInclusive must be less than maxExclusive.");
        return minInclusive;
    }
    const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
    // Unsigned span and 64-bit sum cover ranges wider than int: -2000000000 to 2000000000 has span
    // 4000000000.
    return static_cast<int>(static_cast<int64_t>(minInclusive) + NextUInt() % span);
}

}  // namespace game
