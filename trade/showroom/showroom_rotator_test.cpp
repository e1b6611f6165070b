/*
 * Drives the rotator in a headless world with simulated frames and input, and checks the camera
 * pose, zooms, dragging, reset and pivot moves. The fixture prepares an inactive rig and each test
 * calls Create to bring it to life, so settings that Awake reads can be changed before it runs.
 * Expected values rest on the rotator's default limits and speeds.
 */
#include "trade/showroom/showroom_rotator.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

class Showroom : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    ShowroomRotator* rig = nullptr;
    engine::Camera* cam = nullptr;

    void SetUp() override {
        engine::GameObject* pivot = hw->CreateObject("Pivot");
        // Kept inactive so that Awake waits for Create and sees the pivot position and the start
        // distance set by then.
        pivot->SetActive(false);
        pivot->GetTransform().SetPosition({1, 0, 2});
        rig = pivot->AddComponent<ShowroomRotator>();
        cam = hw->CreateObject("Orbit Camera")->AddComponent<engine::Camera>();
    }
    // The distance must be written before the activation, because Awake clamps it and stores it as
    // the start distance.
    void Create(float startDistance = 6.f) {
        rig->distance = startDistance;
        rig->GetGameObject().SetActive(true);
        rig->SetCamera(cam);
    }
    glm::vec3 CameraPos() const { return cam->GetTransform().Position(); }
};

TEST_F(Showroom, TheCameraSitsBehindThePivotAtTheStartPitchLookingAtIt) {
    Create();
    const float pitch = glm::radians(15.f);
    // Yaw 0 leaves x unchanged; the pitch splits the distance of 6 into a height and an offset
    // towards negative z.
    const glm::vec3 expected = glm::vec3(1, 0, 2) + glm::vec3(0, 6 * std::sin(pitch), -6 * std::cos(pitch));
    EXPECT_NEAR(glm::distance(CameraPos(), expected), 0.f, 1e-4f);
    const glm::vec3 toPivot = glm::normalize(glm::vec3(1, 0, 2) - CameraPos());
    EXPECT_NEAR(glm::dot(cam->GetTransform().Forward(), toPivot), 1.f, 1e-4f);
}

TEST_F(Showroom, TheStartDistanceIsTheClampedDistanceAtCreation) {
    Create(30.f);
    EXPECT_EQ(rig->StartDistance(), 12.f);
    EXPECT_EQ(rig->distance, 12.f);
}

TEST_F(Showroom, EasedZoomsEndAtTheClampedTargetAfterTheirDuration) {
    struct Case {
        const char* what;
        float duration;
        float start;
        bool add;
        float value;
        float end;
        int framesToEnd;  // at 60 frames a second
    };
    // A target of 20 is cut to 12, and 6 - 4.3 = 1.7 is raised to 2. At 60 frames a second 0.35 s
    // is 21 frames, and the 22nd leaves room for the routine to finish.
    const Case cases[] = {
        {"far beyond the limit", 0.35f, 6.f, false, 20.f, 12.f, 22},
        {"closer than the limit", 0.35f, 6.f, true, 4.3f, 2.f, 22},
        {"no duration", 0.f, 6.f, false, 8.f, 8.f, 1},
    };
    for (const Case& c : cases) {
        rig->zoomTweenDuration = c.duration;
        Create(c.start);
        // The rig lives on through the cases, so each one sets its own start distance again over
        // the last result.
        rig->distance = c.start;
        if (c.add) rig->ZoomAdd(c.value);
        else rig->ZoomToDistance(c.value);
        EXPECT_TRUE(rig->Zooming()) << c.what;
        hw->RunFrames(c.framesToEnd);
        EXPECT_FLOAT_EQ(rig->distance, c.end) << c.what;
        EXPECT_FALSE(rig->Zooming()) << c.what;
    }
}

TEST_F(Showroom, ANewZoomReplacesTheRunningOneAndIsLinearInTime) {
    rig->zoomTweenDuration = 1.f;
    Create();
    rig->ZoomToDistance(2.f);
    hw->RunFrames(30);
    rig->ZoomToDistance(10.f);
    // Read after the second call, since the new zoom starts from wherever the first one had got
    // to, about 4.
    const float from = rig->distance;
    hw->RunFrames(30);
    // One frame moves the distance by about 0.1 here, so the tolerance is half a frame's step.
    EXPECT_NEAR(rig->distance, from + (10.f - from) * (31.f / 60.f), 0.05f) << "half way, from where it stood";
    hw->RunFrames(40);
    EXPECT_FLOAT_EQ(rig->distance, 10.f);
}

TEST_F(Showroom, TheWheelZoomsOnlyPastASmallDelta) {
    Create();
    // The threshold itself does not count: the wheel value must be greater than 0.01.
    hw->Input().OnMouseWheel({0, 0.01f});
    hw->RunFrames(1);
    EXPECT_FLOAT_EQ(rig->distance, 6.f);
    hw->Input().OnMouseWheel({0, 0.02f});
    hw->RunFrames(1);
    EXPECT_FLOAT_EQ(rig->distance, 6.f - 0.02f * 5.f);
}

TEST_F(Showroom, DraggingTurnsTheViewWithinThePitchLimitsOnlyWhileAllowed) {
    Create();
    hw->Input().OnMouseButton(0, true);
    hw->Input().SetVirtualAxis("Mouse X", 1.f);
    hw->Input().SetVirtualAxis("Mouse Y", -10.f);  // pointer down: the view rises
    hw->Advance(2.0);
    // Axis 1 at 120 degrees a second for 2 s gives 240; the tolerance covers a frame or so, at 2
    // degrees each.
    EXPECT_NEAR(rig->TargetYaw(), 240.f, 3.f);
    // Pitch rises by 10 x 120 x 0.5 = 600 degrees a second, so the 50 degrees from 15 to 65 take
    // under a tenth of a second.
    EXPECT_FLOAT_EQ(rig->TargetPitch(), 65.f);
    EXPECT_NEAR(rig->Pitch(), 65.f, 0.5f) << "the view follows, smoothed";
    hw->Advance(0.5);
    EXPECT_FLOAT_EQ(rig->TargetPitch(), 65.f) << "no further past the top";

    rig->SetRotate(false);
    const float yaw = rig->TargetYaw();
    hw->Advance(0.5);
    EXPECT_FLOAT_EQ(rig->TargetYaw(), yaw);
}

TEST_F(Showroom, ResetPutsPivotAnglesAndDistanceBackAndStopsAMove) {
    Create();
    engine::GameObject* spot = hw->CreateObject("Engine Spot");
    spot->GetTransform().SetPosition({5, 1, 5});
    rig->moveDuration = 1.f;
    rig->MoveTo(&spot->GetTransform());
    // Moves the distance off its start value so that the reset has something to restore.
    rig->distance = 3.f;
    // 20 frames are a third of the one-second move, so it is still running when the reset comes.
    hw->RunFrames(20);
    ASSERT_TRUE(rig->Moving());
    rig->ResetView();
    EXPECT_FALSE(rig->Moving());
    EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(rig->distance, 6.f);
    EXPECT_EQ(rig->Yaw(), 0.f);
    EXPECT_EQ(rig->Pitch(), 15.f);
    // Longer than the rest of the move would have taken.
    hw->RunFrames(60);
    EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(1, 0, 2)) << "the stopped move does not come back";
}

TEST_F(Showroom, APivotMoveEndsExactlyOnItsTargetAndBack) {
    Create();
    engine::GameObject* spot = hw->CreateObject("Engine Spot");
    spot->GetTransform().SetPositionAndRotation({5, 1, 5}, glm::angleAxis(1.f, glm::vec3(0, 1, 0)));
    rig->MoveTo(&spot->GetTransform());
    // Null returns before the running move is stopped.
    rig->MoveTo(nullptr);  // nothing: the move goes on
    // 40 frames are about 0.67 s, past the default move duration of 0.5 s.
    hw->RunFrames(40);
    EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(5, 1, 5));
    EXPECT_NEAR(glm::distance(CameraPos(), glm::vec3(5, 1, 5)), 6.f, 1e-4f) << "the camera follows the pivot";
    rig->MoveToInitial();
    hw->RunFrames(40);
    EXPECT_EQ(rig->GetTransform().Position(), glm::vec3(1, 0, 2));
}

}  // namespace
}  // namespace game
