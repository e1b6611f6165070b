/*
 * Draws game random numbers from one shared Mersenne Twister. The integer range and the unit value
 * take bits straight from the engine; the float range and the sphere and circle samplers build on
 * the unit value. Since all of them advance the same engine, an added or removed call shifts every
 * later result. Rejection loops make the number of draws per call vary.
 */
#include "engine/util/random.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>

#include "engine/base/statics.hpp"

namespace engine {
namespace {

// The member initialiser seeds a newly built generator, so it starts in a known state without a
// call to InitState.
struct Generator {
    std::mt19937 engine{Random::kDefaultSeed};
};

std::mt19937& Engine() {
    static ResettableStatic<Generator> generator;
    return generator->engine;
}

// Uniform in [-1, 1] from 24 bits, the precision a float carries.
float SignedUnit() { return Random::Value() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

void Random::InitStateFromTime() {
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the upper half of the tick count into the lower, so both affect the 32-bit seed.
    InitState(static_cast<uint32_t>(now) ^ static_cast<uint32_t>(static_cast<uint64_t>(now) >> 32));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-and-reject: unbiased and, unlike the std distributions,
    // the same sequence on every standard library.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The upper 32 bits of the product are the result, from 0 to span - 1; the lower 32 decide
    // whether the draw is kept.
    uint64_t product = static_cast<uint64_t>(Engine()()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        // Equals 2^32 mod span, which is 4 for a span of 7. It is smaller than span, so the
        // division is needed only when low < span.
        const uint32_t threshold = (0U - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(Engine()()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    // Added in 64 bits, because the offset can exceed the int range when the span is wide.
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = Value();
    // Double arithmetic keeps the difference of two large floats finite. The clamp then holds the
    // bounds after rounding to float.
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    return std::clamp(static_cast<float>(value), std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so 1 is reachable exactly.
    return static_cast<float>(Engine()() >> 8) / 16777215.0f;
}

glm::vec3 Random::InsideUnitSphere() {
    // Points outside the ball are redrawn, which keeps the density even; about 52% of the cube's
    // points are accepted.
    while (true) {
        const glm::vec3 p(SignedUnit(), SignedUnit(), SignedUnit());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    while (true) {
        const glm::vec3 p = InsideUnitSphere();
        const float lengthSquared = glm::dot(p, p);
        // Too near the centre to normalise without losing the direction's precision.
        if (lengthSquared > 1e-6f) return p / std::sqrt(lengthSquared);
    }
}

glm::vec2 Random::InsideUnitCircle() {
    while (true) {
        const glm::vec2 p(SignedUnit(), SignedUnit());
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
