/*
 * Checks that the seeded generators repeat exact sequences, keep draws inside their ranges and
 * refuse a zero seed or an empty range. The fixed-seed tests compare raw outputs and the stored
 * state, so a change to the recurrence shows at once. The last test overrides the engine clock and
 * replays the time-seeded draws with a plain generator built from the same seed.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/util/clock.hpp"
#include "frame/utilities/time/linear_congruential_generator.hpp"
#include "frame/utilities/time/timed_random.hpp"
#include "frame/utilities/time/xorshift.hpp"

namespace game {
namespace {

TEST(LinearCongruentialGenerator, GivesTheKnownSequence) {
    LinearCongruentialGenerator lcg(1);
    EXPECT_EQ(lcg.NextUInt(), 1015568748u);
    EXPECT_EQ(lcg.NextUInt(), 1586005467u);
    EXPECT_EQ(lcg.NextUInt(), 2165703038u);
}

TEST(LinearCongruentialGenerator, MapsTheWrappedMaximumToZero) {
    LinearCongruentialGenerator lcg(653637408);
    EXPECT_EQ(lcg.NextUInt(), 0u);
    EXPECT_EQ(lcg.State(), 0u);
}

TEST(LinearCongruentialGenerator, AnEmptyRangeIsRefusedWithoutDrawing) {
    LinearCongruentialGenerator lcg(1);
    engine::LogCapture cap;
    EXPECT_EQ(lcg.NextInt(5, 5), 5);
    EXPECT_TRUE(cap.ContainsError("minInclusive must be less than maxExclusive."));
    // The state is still 1, so the draw after the refused call gives the first value of the
    // sequence for seed 1.
    EXPECT_EQ(lcg.State(), 1u);
    EXPECT_EQ(lcg.NextUInt(), 1015568748u);
}

TEST(LinearCongruentialGenerator, DrawsStayInsideTheirRanges) {
    LinearCongruentialGenerator lcg(42);
    for (int i = 0; i < 1000; ++i) {
        const int n = lcg.NextInt(-3, 4);
        EXPECT_GE(n, -3);
        EXPECT_LT(n, 4);
        const float f = lcg.Range(2.f, 3.f);
        EXPECT_GE(f, 2.f);
        // The upper bound is inclusive for floats, because a 32-bit value near 2^32 rounds to
        // exactly 1 as a unit float.
        EXPECT_LE(f, 3.f);
    }
    // The full int range does not overflow.
    const int wide = lcg.NextInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The span is 4294967295, so the remainder is at most 4294967294 and the sum at most INT_MAX -
    // 1.
    EXPECT_LT(wide, std::numeric_limits<int>::max());
    LinearCongruentialGenerator a(1), b(1);
    // 1015568748 % 10 is 8, so both sides are 18.
    EXPECT_EQ(a.NextInt(10, 20), 10 + static_cast<int>(b.NextUInt() % 10));
    LinearCongruentialGenerator c(1);
    EXPECT_FLOAT_EQ(c.NextFloat(), static_cast<float>(1015568748u) * 0x1p-32f);
}

TEST(Xorshift, GivesTheKnownSequence) {
    Xorshift x(1);
    EXPECT_EQ(x.NextUInt(), 270369u);
    EXPECT_EQ(x.NextUInt(), 67634689u);
    EXPECT_EQ(x.NextUInt(), 2647435461u);
}

TEST(Xorshift, RefusesAZeroSeedAndAnEmptyRange) {
    engine::LogCapture cap;
    Xorshift zero(0);
    EXPECT_TRUE(cap.ContainsError("Seed cannot be zero."));
    EXPECT_NE(zero.NextUInt(), 0u) << "a zero state would give zeros forever";
    Xorshift x(1);
    EXPECT_EQ(x.NextInt(7, 7), 7);
    EXPECT_EQ(x.State(), 1u);
}

TEST(TimedRandom, DevicesInOneTenSecondWindowDrawTheSameSequence) {
    engine::testing::HeadlessWorld hw;
    const auto at = [](int second) {
        engine::Clock::SetNowOverride(engine::DateTime(2026, 5, 1, 12, 0, second, 0, engine::DateTimeKind::Utc));
    };
    at(0);
    const int first = TimedRandom::Range(0, 1000000);
    const uint32_t seed = TimedRandom::BaseSeed();
    EXPECT_EQ(static_cast<int64_t>(seed), engine::DateTime(2026, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc).ToUnixSeconds());
    at(9);
    // Nine seconds is below the ten-second interval, so this draw continues the sequence begun by
    // the first.
    const int second = TimedRandom::Range(0, 1000000);
    EXPECT_EQ(TimedRandom::BaseSeed(), seed) << "no reseed within the window";
    LinearCongruentialGenerator same(seed);
    EXPECT_EQ(first, same.NextInt(0, 1000000));
    EXPECT_EQ(second, same.NextInt(0, 1000000));

    at(10);
    // BaseSeed would still return the old seed here, since it checks the clock just while no seed
    // exists; a draw triggers the reseed.
    TimedRandom::Value();
    EXPECT_EQ(TimedRandom::BaseSeed(), seed + 10);
    // A clock set back reseeds at once.
    at(3);
    // Elapsed time is now 3 - 10 = -7 seconds, and a negative value reseeds.
    TimedRandom::Value();
    EXPECT_EQ(TimedRandom::BaseSeed(), seed + 3);
}

}  // namespace
}  // namespace game
