/*
 * Checks AnimationCurve::Evaluate against worked values for an ease curve, a straight line, an
 * empty curve and a curve with three keys.
 */
#include "engine/anim/animation_curve.hpp"

#include <gtest/gtest.h>


namespace engine {
namespace {

TEST(AnimationCurve, EaseInOutStartsAndEndsSlowAndHoldsItsEndsOutside) {
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    struct Case {
        float time, value;
    };
    // The inner values follow 3t^2 - 2t^3: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Times -1
    // and 2 expect the nearest end's value.
    const Case cases[] = {{-1.f, 0.f}, {0.f, 0.f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
                          {1.f, 1.f},  {2.f, 1.f}};
    for (const Case& c : cases) EXPECT_NEAR(ease.Evaluate(c.time), c.value, 1e-5f) << c.time;
}

TEST(AnimationCurve, LinearKeysAndEmptyCurves) {
    const AnimationCurve line = AnimationCurve::Linear(0.f, 10.f, 2.f, 30.f);
    EXPECT_NEAR(line.Evaluate(0.5f), 15.f, 1e-4f);
    EXPECT_NEAR(line.Evaluate(1.5f), 25.f, 1e-4f);
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.f);
    AnimationCurve steps;
    steps.keys = {{0.f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}, {2.f, 0.f, 0.f, 0.f}};
    EXPECT_NEAR(steps.Evaluate(1.5f), 0.5f, 1e-5f) << "the second segment";
}

}  // namespace
}  // namespace engine
