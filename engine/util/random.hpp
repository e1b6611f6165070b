#pragma once
// Game-wide random numbers from one generator. Statics resets reseed it with a
// fixed value, so tests are repeatable; the app calls InitStateFromTime() at start.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 5489;

    static void InitState(uint32_t seed);
    static void InitStateFromTime();

    /// [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    /// [minInclusive, maxInclusive]; either order works.
    static float Range(float minInclusive, float maxInclusive);
    /// [0, 1], both ends included.
    static float Value();

    static glm::vec3 InsideUnitSphere();
    /// Unit length.
    static glm::vec3 OnUnitSphere();
    static glm::vec2 InsideUnitCircle();
};

}  // namespace engine
