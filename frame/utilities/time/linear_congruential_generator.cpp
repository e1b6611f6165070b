/*
 * Advances a 32-bit state by multiply and add; floats and ranges consume the same sequence, so
 * call order affects results.
 */
#include "frame/utilities/time/linear_congruential_generator.hpp"

#include "engine/base/log.hpp"
#include "frame/utilities/time/random_draws.hpp"

namespace game {

uint32_t LinearCongruentialGenerator::NextUInt() {
    _state = A * _state + C;  // unsigned arithmetic wraps mod 2^32
    // The stored state is reset too, so the next draw returns C.
    if (_state == M) _state = 0;
    return _state;
}

float LinearCongruentialGenerator::NextFloat() { return random_draws::UnitFloat(NextUInt()); }

float LinearCongruentialGenerator::Range(float min, float max) { return (max - min) * NextFloat() + min; }

int LinearCongruentialGenerator::NextInt(int minInclusive, int maxExclusive) {
    return random_draws::NextInt(*this, minInclusive, maxExclusive);
}

}  // namespace game
