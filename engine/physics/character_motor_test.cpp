/*
 * Runs CharacterMotor against box colliders in a real PhysicsWorld and checks position, flags and
 * hits after one or more Moves. The fixture owns a world and one optional player: Box adds
 * scenery, Spawn creates the player and Walk feeds it steps with a small downward pull. The step
 * and lifetime tests build their own worlds, one to start afresh for each case and the other to
 * destroy the world early.
 */
#include "engine/physics/character_motor.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/base/log.hpp"

namespace engine {
namespace {

constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kSkin = 0.02f;
// 1.8 / 2 + 0.02 = 0.92: the motor rests one skin above the floor, not on it.
constexpr float kStandY = kHeight / 2 + kSkin;  // centre height standing on y = 0

class PhysicsCharacterTest : public ::testing::Test {
protected:
    // half holds half extents, so {20, 0.5, 20} is a 40 by 1 by 40 slab. No body is set on the
    // collider.
    ColliderId Box(glm::vec3 centre, glm::vec3 half) {
        ColliderDesc d;
        d.shape = BoxShape{half};
        d.pose.position = centre;
        return world.CreateCollider(d);
    }
    CharacterMotor& Spawn(glm::vec3 at) {
        CharacterDesc d;
        d.position = at;
        d.radius = kRadius;
        d.height = kHeight;
        d.skinWidth = kSkin;
        d.stepOffset = 0.3f;
        // Replaces any earlier player, which would leave a reference from a previous Spawn
        // dangling.
        player.emplace(world, d);
        return *player;
    }
    // Walks with a constant pull down, as the game's player does.
    void Walk(glm::vec3 perStep, int steps) {
        for (int i = 0; i < steps; ++i) player->Move(perStep + glm::vec3(0, -0.05f, 0));
    }

    PhysicsWorld world;
    // Declared after world so that it is destroyed first, while its body can still be removed.
    std::optional<CharacterMotor> player;
};

TEST_F(PhysicsCharacterTest, StandsGroundedOnTheFloor) {
    Box({0, -0.5f, 0}, {20, 0.5f, 20});
    CharacterMotor& c = Spawn({0, 2, 0});
    EXPECT_FALSE(c.IsGrounded());
    // Asks for 6 m of fall in total where only 1.08 m is free (2 to 0.92), so the last Moves all
    // press on the floor.
    for (int i = 0; i < 60; ++i) c.Move({0, -0.1f, 0});
    EXPECT_TRUE(c.IsGrounded());
    // Compares the whole mask, so a stray side or ceiling bit fails the test as well.
    EXPECT_EQ(c.CollisionFlags(), std::uint32_t(kCollidedBelow));
    EXPECT_NEAR(c.GetPosition().y, kStandY, 2e-3f);
    // Standing still with no pull still finds the ground just under the skin.
    EXPECT_EQ(c.Move({0, 0, 0}), std::uint32_t(kCollidedBelow));
    ASSERT_FALSE(c.Hits().empty());
    EXPECT_NEAR(c.Hits().front().normal.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsCharacterTest, WalkingIntoAWallSlidesAlongIt) {
    Box({0, -0.5f, 0}, {20, 0.5f, 20});
    Box({2.5f, 1, 0}, {0.5f, 1, 20});  // face at x = 2
    CharacterMotor& c = Spawn({0, kStandY, 0});
    // 40 steps of 0.1 ask for 4 m along each axis; the wall stops x at 1.58 and z should go on.
    Walk({0.1f, 0, 0.1f}, 40);
    glm::vec3 p = c.GetPosition();
    EXPECT_NEAR(p.x, 2.0f - kRadius - kSkin, 5e-3f);
    EXPECT_GT(p.z, 3.5f);  // kept most of the along-wall motion
    EXPECT_NEAR(p.y, kStandY, 5e-3f);
    EXPECT_TRUE(c.CollisionFlags() & kCollidedSides);
    EXPECT_TRUE(c.IsGrounded());
}

struct StepCase {
    float height;
    bool climbs;
};

TEST_F(PhysicsCharacterTest, ClimbsStepsUpToTheStepOffset) {
    // With an offset of 0.3, the first two heights are within reach and 0.45 is not.
    const StepCase cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}};
    for (const StepCase& s : cases) {
        SCOPED_TRACE(s.height);
        PhysicsWorld w;
        ColliderDesc floor;
        floor.shape = BoxShape{{20, 0.5f, 20}};
        floor.pose.position = {0, -0.5f, 0};
        w.CreateCollider(floor);
        ColliderDesc step;
        step.shape = BoxShape{{2, s.height / 2, 2}};
        step.pose.position = {3, s.height / 2, 0};  // near edge at x = 1
        w.CreateCollider(step);
        CharacterDesc d;
        d.position = {0, kStandY, 0};
        d.radius = kRadius;
        d.height = kHeight;
        d.skinWidth = kSkin;
        d.stepOffset = 0.3f;
        CharacterMotor c(w, d);
        // Grounds the character first, because a Move steps up only if the one before it ended on
        // the ground.
        c.Move({0, -0.05f, 0});
        for (int i = 0; i < 30; ++i) c.Move({0.1f, -0.05f, 0});
        glm::vec3 p = c.GetPosition();
        if (s.climbs) {
            // 30 steps of 0.1 make 3 m, and the step's top runs from x = 1 to 5, so past 2.5 the
            // character is well onto it.
            EXPECT_GT(p.x, 2.5f);
            EXPECT_NEAR(p.y, s.height + kStandY, 5e-3f);
            EXPECT_TRUE(c.IsGrounded());
        } else {
            // The capsule's side would touch the step's face with its centre at 0.6.
            EXPECT_LT(p.x, 1.0f - kRadius);
            EXPECT_NEAR(p.y, kStandY, 5e-3f);
        }
    }
}

TEST_F(PhysicsCharacterTest, SteepSlopeIsAWall) {
    Box({0, -0.5f, 0}, {20, 0.5f, 20});
    ColliderDesc ramp;
    ramp.shape = BoxShape{{2, 0.1f, 4}};
    ramp.pose.position = {3, 0, 0};
    // The turned top face has normal (-0.87, 0.5, 0). Its y is below cos 45 = 0.71, so Walkable
    // refuses it.
    ramp.pose.rotation = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 0, 1));  // faces -x, 60 degrees up
    world.CreateCollider(ramp);
    CharacterMotor& c = Spawn({0, kStandY, 0});
    Walk({0.1f, 0, 0}, 40);
    EXPECT_LT(c.GetPosition().y, kStandY + 0.35f);  // at most a step's worth up
    EXPECT_LT(c.GetPosition().x, 3.0f);
}

TEST_F(PhysicsCharacterTest, DoesNotFallByItself) {
    // The floor ends at x = 1, while the 3 m walk goes far beyond it with no downward motion
    // given.
    Box({0, -0.5f, 0}, {1, 0.5f, 1});
    CharacterMotor& c = Spawn({0, kStandY, 0});
    for (int i = 0; i < 30; ++i) c.Move({0.1f, 0, 0});
    EXPECT_GT(c.GetPosition().x, 2.5f);
    EXPECT_NEAR(c.GetPosition().y, kStandY, 1e-4f);
    EXPECT_FALSE(c.IsGrounded());
}

TEST_F(PhysicsCharacterTest, HeadHitsTheCeiling) {
    Box({0, 2.5f, 0}, {5, 0.5f, 5});  // underside at y = 2
    CharacterMotor& c = Spawn({0, 1, 0});
    // The head starts at 1.9, so only 0.1 of the requested 1 m is free before the ceiling.
    EXPECT_EQ(c.Move({0, 1, 0}), std::uint32_t(kCollidedAbove));
    EXPECT_NEAR(c.GetPosition().y, 2.0f - kHeight / 2 - kSkin, 2e-3f);
}

TEST_F(PhysicsCharacterTest, IsInTheWorldForRaysAndTriggers) {
    ColliderDesc zone;
    zone.shape = BoxShape{glm::vec3(1.0f)};
    zone.pose.position = {5, 1, 0};
    zone.isTrigger = true;
    ColliderId door = world.CreateCollider(zone);
    CharacterMotor& c = Spawn({0, 1, 0});
    auto hit = world.Raycast({0, 1, -5}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, c.Collider());
    EXPECT_EQ(hit->body, c.Body());
    // The ray meets the capsule's side one radius before its axis, at 4.6.
    EXPECT_NEAR(hit->distance, 5.0f - kRadius, 1e-3f);

    c.Move({5, 0, 0});  // triggers are not obstacles
    EXPECT_NEAR(c.GetPosition().x, 5.0f, 1e-4f);
    // The overlap is reported by the step, not by Move itself.
    world.Step(0.02f);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactEventType::TriggerEnter);
    // Either side of the event may be the trigger, so no order is assumed.
    EXPECT_TRUE(world.Events()[0].a == door || world.Events()[0].b == door);
}

TEST_F(PhysicsCharacterTest, PushesOutOfSomethingThatMovedIntoIt) {
    Box({0, -0.5f, 0}, {20, 0.5f, 20});
    CharacterMotor& c = Spawn({0, kStandY, 0});
    // Added after Spawn, so the overlap exists before the Move starts. The box begins at x = 0.3
    // and the capsule reaches 0.4.
    Box({0.8f, 1, 0}, {0.5f, 1, 0.5f});  // overlaps the capsule by 0.1 m
    c.Move({0, -0.01f, 0});
    EXPECT_LT(c.GetPosition().x, 0.3f - kRadius + 1e-3f);
    EXPECT_NEAR(c.GetPosition().y, kStandY, 5e-3f);
}

TEST_F(PhysicsCharacterTest, OutlivingItsWorldIsSafe) {
    // Held in an optional so that it can be destroyed while the controller is still in scope.
    std::optional<PhysicsWorld> w;
    w.emplace();
    CharacterMotor c(*w, CharacterDesc{});
    BodyId body = c.Body();
    EXPECT_TRUE(w->Exists(body));
    // Also covers the move constructor: the world token and the body must both come along.
    CharacterMotor moved = std::move(c);
    EXPECT_EQ(moved.Body(), body);
    w.reset();
    LogCapture cap;
    EXPECT_EQ(moved.Move({1, 0, 0}), std::uint32_t(kCollidedNone));
    EXPECT_TRUE(cap.ContainsError("world or body is gone"));
}

TEST_F(PhysicsCharacterTest, DestroyingTheControllerRemovesItsBody) {
    BodyId body;
    {
        CharacterMotor c(world, CharacterDesc{});
        // The id is copied out because the controller is gone when it is checked.
        body = c.Body();
    }
    EXPECT_FALSE(world.Exists(body));
}

}  // namespace
}  // namespace engine
