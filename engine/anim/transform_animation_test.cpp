/*
 * Checks clip sampling and JSON loading against values worked out by hand. Most cases build a
 * small clip in code, sample it and compare the pose within a small tolerance, reading rotations
 * back as a yaw angle. The loading test also captures the log, because bad keys are reported and
 * skipped rather than failing the whole clip.
 */
#include "engine/anim/transform_animation.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/base/log.hpp"

namespace engine {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Yaw in degrees of a rotation about +Y, read from where it sends +X.
float YawDegrees(const glm::quat& q) {
    // A turn of 90° about +Y sends +X to -Z, so x.z is -1 and atan2(1, 0) gives 90. Negating z
    // makes the angle's sign match the rotation's.
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(-x.z, x.x));
}

// A lift arm: rises 2 m in the first second, then swings out 4 m, turning 90°.
TransformClip LiftClip(ClipWrap wrap) {
    TransformClip clip;
    clip.AddPositionKey(2.0f, {0, 2, 4});  // out of order on purpose
    clip.AddPositionKey(0.0f, {0, 0, 0});
    clip.AddPositionKey(1.0f, {0, 2, 0});
    clip.AddRotationKey(0.0f, glm::quat(1, 0, 0, 0));
    // There is no rotation key at 1 s, so yaw grows evenly by 45° per second while the position
    // changes direction halfway.
    clip.AddRotationKey(2.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    clip.SetWrap(wrap);
    return clip;
}

TEST(TransformClip, SamplesInterpolateAndWrapOrClamp) {
    struct Case {
        ClipWrap wrap;
        float time;
        glm::vec3 position;
        float yaw;
    };
    // Clamped times -1 and 7 become 0 and 2. Looped times 2.5, -0.5 and 5 become 0.5, 1.5 and 1,
    // so they must match the clamped rows at those times.
    const Case cases[] = {
        {ClipWrap::Clamp, -1.0f, {0, 0, 0}, 0.0f},  {ClipWrap::Clamp, 0.0f, {0, 0, 0}, 0.0f},
        {ClipWrap::Clamp, 0.5f, {0, 1, 0}, 22.5f},  {ClipWrap::Clamp, 1.0f, {0, 2, 0}, 45.0f},
        {ClipWrap::Clamp, 1.5f, {0, 2, 2}, 67.5f},  {ClipWrap::Clamp, 2.0f, {0, 2, 4}, 90.0f},
        {ClipWrap::Clamp, 7.0f, {0, 2, 4}, 90.0f},  {ClipWrap::Loop, 2.5f, {0, 1, 0}, 22.5f},
        {ClipWrap::Loop, -0.5f, {0, 2, 2}, 67.5f},  {ClipWrap::Loop, 5.0f, {0, 2, 0}, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.wrap == ClipWrap::Loop ? "loop" : "clamp") << " t=" << c.time);
        const TransformClip clip = LiftClip(c.wrap);
        const TransformSample s = clip.Sample(c.time);
        ASSERT_TRUE(s.position && s.rotation);
        ExpectNear(*s.position, c.position);
        EXPECT_NEAR(YawDegrees(*s.rotation), c.yaw, 1e-3f);
        EXPECT_FALSE(s.scale) << "a clip without a scale track leaves scale alone";
    }
    // No length was set, so it comes from the last key, although that position key was added
    // first.
    EXPECT_FLOAT_EQ(LiftClip(ClipWrap::Clamp).Length(), 2.0f);
}

TEST(TransformClip, RotationTakesTheShortWayRound) {
    TransformClip clip;
    clip.AddRotationKey(0.0f, glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0)));
    clip.AddRotationKey(1.0f, glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0)));
    // The short way from 170° to -170° is 20° through 180°, while the long way would pass through
    // 0°. The absolute value is taken because atan2 may report the half turn as 180 or -180.
    EXPECT_NEAR(std::abs(YawDegrees(*clip.Sample(0.5f).rotation)), 180.0f, 1e-3f);
}

TEST(TransformClip, KeysAtTheSameTimeMakeAJump) {
    TransformClip clip;
    clip.AddScaleKey(0.0f, {1, 1, 1});
    clip.AddScaleKey(1.0f, {1, 1, 1});
    clip.AddScaleKey(1.0f, {2, 2, 2});
    clip.AddScaleKey(2.0f, {2, 2, 2});
    // Just before 1 s the sample mixes the keys at 0 and the first key at 1, both of value 1. At
    // exactly 1 s both equal keys count as passed, so the second supplies the value.
    ExpectNear(*clip.Sample(0.999f).scale, {1, 1, 1});
    ExpectNear(*clip.Sample(1.0f).scale, {2, 2, 2});
}

TEST(TransformClip, LoadsFromJsonAndSkipsBadKeys) {
    LogCapture cap;
    auto clip = TransformClip::LoadFromJson(R"({
      "length": 4.0, "wrap": "loop",
      "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 0, -1.5] },
                    { "time": 1, "value": [0, 1] }, { "value": [9, 9, 9] } ],
      "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 2, "value": [0, 90, 0] },
                    { "time": 4, "value": [0, 0, 0, 1] } ],
      "scale": "big"
    })",
                                            "garage_door.clip");
    ASSERT_TRUE(clip);
    // The three errors are position key #2 with two numbers, position key #3 without a time, and
    // the scale track that is not a list.
    EXPECT_EQ(cap.Count(LogLevel::Error), 3);
    EXPECT_TRUE(cap.ContainsError("Transform clip 'garage_door.clip': position key #2"));
    EXPECT_TRUE(cap.ContainsError("'scale' is not a list"));
    EXPECT_EQ(clip->PositionKeys().size(), 2u);
    EXPECT_EQ(clip->Wrap(), ClipWrap::Loop);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f);

    const TransformSample s = clip->Sample(5.0f);  // loops to 1 s
    // One second is halfway between the keys at 0 and 2, so z is half of -1.5.
    ExpectNear(*s.position, {0, 0, -0.75f});
    EXPECT_NEAR(YawDegrees(*s.rotation), 45.0f, 1e-3f) << "Euler degrees";
    // At 3 s the clip is halfway from 90° back to the identity. Reading the last key with w first
    // would make it a half turn about Z instead.
    EXPECT_NEAR(YawDegrees(*clip->Sample(3.0f).rotation), 45.0f, 1e-3f) << "quaternion x, y, z, w";

    EXPECT_FALSE(TransformClip::LoadFromJson("not json", "x.clip"));
}

}  // namespace
}  // namespace engine
