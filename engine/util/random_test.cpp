/*
 * Tests the shared generator for repeatability, bounds and rough evenness. The checks on
 * distribution are statistical, with sample counts high enough and limits loose enough that a
 * sound generator passes for practically any seed. Only the first test sets the generator's state
 * itself; the others continue from wherever it stands.
 */
#include "engine/util/random.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "engine/base/statics.hpp"

namespace engine {
namespace {

// Mixes integer, float and sphere draws, so the sequences match only if each kind consumes the
// engine identically on a replay. Integers below 1000 are exact as floats.
std::vector<float> Draw(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<float>(Random::Range(0, 1000)));
        values.push_back(Random::Value());
        values.push_back(Random::InsideUnitSphere().x);
    }
    return values;
}

TEST(Random, ResetAndInitStateRepeatTheSequence) {
    // Brings the generator to its default seed, whatever earlier tests have drawn.
    Statics::ResetAll();
    const std::vector<float> first = Draw(50);
    Statics::ResetAll();
    EXPECT_EQ(Draw(50), first);

    Random::InitState(42);
    const std::vector<float> seeded = Draw(50);
    EXPECT_NE(seeded, first);
    Random::InitState(42);
    EXPECT_EQ(Draw(50), seeded);
}

TEST(Random, IntRangeExcludesTheUpperBoundAndHitsEveryValue) {
    struct Case {
        int min;
        int max;
    };
    // Covers a range across zero, one that lies wholly below it, and one holding a single value.
    // The widest has 7 values, so 4000 draws give each about 571 hits.
    const Case cases[] = {{0, 2}, {-3, 4}, {10, 11}, {-7, -2}};
    for (const auto& c : cases) {
        std::vector<int> hits(static_cast<size_t>(c.max - c.min), 0);
        for (int i = 0; i < 4000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            // ASSERT stops the test before an out-of-range value could be used as an index below.
            ASSERT_LT(v, c.max);
            ++hits[static_cast<size_t>(v - c.min)];
        }
        for (int h : hits) EXPECT_GT(h, 0) << "range [" << c.min << ", " << c.max << ")";
    }
}

TEST(Random, IntRangeEdges) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -3), 5);
    const int lo = std::numeric_limits<int>::min();
    const int hi = std::numeric_limits<int>::max();
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The span here is 4294967295, which does not fit an int, so this exercises the 64-bit
        // arithmetic. Two hundred draws of one sign are practically impossible.
        const int v = Random::Range(lo, hi);
        ASSERT_LT(v, hi);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangeIncludesBothBounds) {
    // A span of two float steps makes each end likely enough to be seen.
    const float lo = 1.0f;
    // The range holds just three floats. Rounding sends about a quarter of the draws to each end
    // and half to the middle.
    const float hi = 1.0f + 2 * std::numeric_limits<float>::epsilon();
    bool sawLo = false;
    bool sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    const float reversed = Random::Range(2.0f, -2.0f);
    EXPECT_TRUE(reversed >= -2.0f && reversed <= 2.0f);
}

TEST(Random, ValueCoversTheUnitInterval) {
    float least = 1.0f;
    float most = 0.0f;
    double sum = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        least = std::min(least, v);
        most = std::max(most, v);
        sum += v;
    }
    // About 20 of the 20000 draws should fall into each outer thousandth.
    EXPECT_LT(least, 0.001f);
    EXPECT_GT(most, 0.999f);
    // The mean's standard error is about 0.002, so the tolerance is nearly five times that.
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}

TEST(Random, SphereAndCircleSamples) {
    glm::vec3 sphereSum(0.0f);
    bool sawOutsideHalf = false;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 inside = Random::InsideUnitSphere();
        // The small margin allows for rounding in the square root.
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        // Seven eighths of a ball's volume lies beyond half its radius, so even samples soon set
        // this flag.
        sawOutsideHalf |= glm::length(inside) > 0.5f;
        const glm::vec3 on = Random::OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        // Even directions largely cancel out: the mean of 2000 has a length of about 0.02, well
        // under the limit of 0.1.
        sphereSum += on;
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawOutsideHalf);
    // Directions spread over the whole sphere, not one side of it.
    EXPECT_LT(glm::length(sphereSum) / 2000.0f, 0.1f);
}

}  // namespace
}  // namespace engine
