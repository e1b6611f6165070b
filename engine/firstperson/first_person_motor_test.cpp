/*
 * Walks a capsule over boxes in a headless world and checks where its feet end up, then tests the
 * on-screen stick by itself. Each walking test builds its floor, drops the player 5 cm above it
 * and lets ten idle steps settle it, since the motor starts ungrounded. Distances follow from 4
 * m/s and 0.02 s steps, 8 cm each.
 */
#include "engine/firstperson/first_person_motor.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/firstperson/virtual_stick.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

class FirstPersonMotorTest : public ::testing::Test {
protected:
    void Box(glm::vec3 position, glm::vec3 size) {
        GameObject* go = w.CreateObject("Box");
        go->GetTransform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
    }
    /// Feet at `feet`, a head 1.6 m up.
    void Player(glm::vec3 feet) {
        GameObject* go = w.CreateObject("Player");
        go->GetTransform().SetPosition(feet);
        cc = go->AddComponent<CharacterController>();
        cc->SetRadius(0.35f);
        cc->SetHeight(1.8f);
        // Half the height, which puts the capsule's bottom at the object's position, so Feet can
        // simply return that position.
        cc->SetCenter({0, 0.9f, 0});
        head = &w.CreateObject("Head")->GetTransform();
        head->SetParent(&go->GetTransform(), false);
        head->SetLocalPosition({0, 1.6f, 0});
    }
    /// Frames of 0.02 s, one motor step each.
    void Walk(glm::vec2 move, int frames, glm::vec2 look = glm::vec2(0.0f)) {
        for (int i = 0; i < frames; ++i) {
            // The world and the motor must advance by the same 0.02 s, or the distances expected
            // below would not hold.
            w.RunFrames(1, 0.02);
            motor.Step(*cc, head, move, look, {0, -9.81f, 0}, 0.02f);
        }
    }
    glm::vec3 Feet() const { return cc->GetTransform().Position(); }

    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    CharacterController* cc = nullptr;
    Transform* head = nullptr;
    FirstPersonMotor motor;
};

TEST_F(FirstPersonMotorTest, WalksForwardAtItsSpeedAndStopsAtAWall) {
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({0, 1, 5}, {10, 2, 0.4f});
    Player({0, 0.05f, 0});
    Walk({0, 0}, 10);
    ASSERT_TRUE(motor.IsGrounded());
    const float z0 = Feet().z;
    Walk({0, 1}, 25);
    EXPECT_NEAR(Feet().z - z0, 4.0f * 0.5f, 0.1f) << "4 m/s for half a second";
    // Enough steps for 8 m, so only the wall can end the walk: its face is at 4.8, and a radius of
    // 0.35 less gives 4.45.
    Walk({0, 1}, 100);
    EXPECT_NEAR(Feet().z, 5.0f - 0.2f - 0.35f, 0.15f) << "stopped by the wall, a radius short";
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(FirstPersonMotorTest, ClimbsAStepButNotAWall) {
    Box({0, -0.5f, 0}, {40, 1, 40});
    Box({0, 0.125f, 3}, {4, 0.25f, 2});  // a 25 cm step from z = 2 to 4
    Box({0, 1, 8}, {4, 2, 2});           // a 2 m block from z = 7
    Player({0, 0.05f, 0});
    Walk({0, 0}, 10);
    // Fifty steps are about 4 m, far enough to be up on the step.
    Walk({0, 1}, 50);
    EXPECT_GT(Feet().z, 2.5f);
    EXPECT_NEAR(Feet().y, 0.25f, 0.1f) << "on top of the step";
    // Another 4.8 m would end near z = 8.8, beyond the block's face at 7. The low feet show that
    // he came down from the step and did not climb the block.
    Walk({0, 1}, 60);
    EXPECT_LT(Feet().z, 7.0f) << "the tall block stops him";
    EXPECT_LT(Feet().y, 0.2f);
}

TEST_F(FirstPersonMotorTest, FallsOffALedgeUnderGravity) {
    Box({0, 2.5f, 0}, {4, 1, 4});  // a platform with its top at 3 m, edge at z = 2
    Box({0, -0.5f, 0}, {40, 1, 40});
    Player({0, 3.05f, 0});
    Walk({0, 0}, 10);
    ASSERT_TRUE(motor.IsGrounded());
    // 2.8 m of walking goes past 2.35, the edge plus a radius, where nothing holds the capsule up
    // any more.
    Walk({0, 1}, 35);
    EXPECT_GT(Feet().z, 2.35f);
    EXPECT_FALSE(motor.IsGrounded());
    // The step that leaves the edge still carries the ground press of -2 m/s, and each later one
    // adds about -0.2.
    EXPECT_LT(motor.VerticalSpeed(), -1.0f);
    Walk({0, 0}, 60);
    EXPECT_NEAR(Feet().y, 0.0f, 0.12f) << "landed on the floor";
    EXPECT_TRUE(motor.IsGrounded());
}

TEST_F(FirstPersonMotorTest, LooksAroundAndWalksWhereItFaces) {
    Box({0, -0.5f, 0}, {40, 1, 40});
    Player({0, 0.05f, 0});
    Walk({0, 0}, 10);
    Walk({0, 0}, 1, {90, 0});  // turn right a quarter
    EXPECT_NEAR(motor.Yaw(), 90.0f, 1e-4f);
    const glm::vec3 start = Feet();
    Walk({0, 1}, 25);
    EXPECT_NEAR(Feet().x - start.x, 2.0f, 0.1f) << "forward is now +x";
    EXPECT_NEAR(Feet().z - start.z, 0.0f, 0.05f);
    Walk({0, 0}, 1, {0, 200});
    EXPECT_EQ(motor.Pitch(), -85.0f) << "looking up stops short of straight up";
    EXPECT_GT(head->Forward().y, 0.9f) << "the head looks up (negative pitch about x)";
}

TEST(VirtualStick, ReadsTheKnobOffsetAndLetsGoOnRelease) {
    VirtualStick stick;
    stick.radius = 100.0f;
    stick.Press(3, {200, 200});
    // 50 to the right of the press point, over a radius of 100, reads as 0.5.
    stick.Drag(3, {250, 200});
    EXPECT_EQ(stick.Value(), glm::vec2(0.5f, 0.0f));
    stick.Drag(7, {0, 0});
    EXPECT_EQ(stick.Value(), glm::vec2(0.5f, 0.0f)) << "another finger does not move it";
    stick.Drag(3, {200, 500});
    EXPECT_EQ(stick.Value(), glm::vec2(0.0f, 1.0f)) << "cut to full deflection";
    stick.Drag(3, {205, 200});
    EXPECT_EQ(stick.Value(), glm::vec2(0.0f)) << "inside the dead zone";
    // Pulled out to the full radius again, so the zero below comes from the release and not from a
    // centred knob.
    stick.Drag(3, {200, 300});
    stick.Release();
    EXPECT_FALSE(stick.Held());
    EXPECT_EQ(stick.Value(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace engine
