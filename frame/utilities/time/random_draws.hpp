#pragma once
// The draws both seeded generators derive from their next 32-bit value.
#include <cstdint>

#include "engine/base/log.hpp"

namespace game::random_draws {

inline float UnitFloat(std::uint32_t value) { return static_cast<float>(value) * 0x1p-32f; }

/// minInclusive + next % span; an empty range is an error logged before drawing (state unchanged).
template <typename Generator>
int NextInt(Generator& g, int minInclusive, int maxExclusive) {
    if (minInclusive >= maxExclusive) {
        engine::LogError("minInclusive must be less than maxExclusive.");
        return minInclusive;
    }
    const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + g.NextUInt() % span);
}

}  // namespace game::random_draws
