// The CharacterController component: walking on the floor, walls, teleports,
// and being noticed by triggers and rays.
#include "engine/physics/character_controller.hpp"

#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/testing/physics_test_fixture.hpp"

namespace engine {
namespace {

using physics_test::PhysicsFixture;

class CharacterControllerTest : public PhysicsFixture {
protected:
    // Feet on the ground at y = 0: the transform is the capsule's foot point with the
    // centre one metre up, as a player prefab has it.
    CharacterController* Player(glm::vec3 feet) {
        GameObject* go = w.CreateObject("Player");
        go->SetTag("Player");
        go->GetTransform().SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->SetCenter({0, 1, 0});
        return cc;
    }
    // SimpleMove once per frame, as a player script does in Update.
    void Walk(CharacterController* cc, glm::vec3 speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            Steps(1);
            cc->SimpleMove(speed);
        }
    }
};

TEST_F(CharacterControllerTest, WalksOnTheFloorAndIsGrounded) {
    Floor();
    CharacterController* cc = Player({0, 0.5f, 0});
    EXPECT_FALSE(cc->IsGrounded());
    Walk(cc, {0, 0, 0}, 30);
    EXPECT_TRUE(cc->IsGrounded());
    const glm::vec3 start = cc->GetTransform().Position();
    EXPECT_NEAR(start.y, cc->SkinWidth(), 0.03f) << "feet on the floor, a skin above it";
    Walk(cc, {0, 5, 2}, 50);  // the vertical part is ignored
    glm::vec3 end = cc->GetTransform().Position();
    EXPECT_NEAR(end.z - start.z, 2.0f, 0.05f);
    EXPECT_NEAR(end.y, start.y, 0.01f);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(cc->Velocity().z, 2.0f, 0.05f);
}

TEST_F(CharacterControllerTest, SlidesAlongWallsClimbsStepsAndFallsOffLedges) {
    Floor();
    Box("Wall", {0, 1, 3}, {10, 2, 0.2f});
    Box("Step", {-3, 0.1f, 0}, {1, 0.2f, 1});
    CharacterController* cc = Player({0, 0.02f, 0});
    Walk(cc, {0, 0, 0}, 2);
    // Into the wall at 45 degrees: stopped in z, sliding on in x.
    Walk(cc, {2, 0, 2}, 100);
    glm::vec3 p = cc->GetTransform().Position();
    EXPECT_LT(p.z, 3.0f - 0.1f - cc->Radius() + 0.01f);
    EXPECT_GT(p.x, 3.0f);
    // Up a 0.2 m step (under the 0.3 m step offset).
    cc->GetTransform().SetPosition({-5, 0.02f, 0});
    Walk(cc, {0, 0, 0}, 2);
    Walk(cc, {2, 0, 0}, 50);
    EXPECT_NEAR(cc->GetTransform().Position().y, 0.2f + cc->SkinWidth(), 0.01f);
    EXPECT_EQ(cc->Move({0, 0, 0}), CollisionFlags::Below);
    // On past the step's far side: down onto the floor again.
    Walk(cc, {2, 0, 0}, 50);
    EXPECT_NEAR(cc->GetTransform().Position().x, -1.0f, 0.05f);
    EXPECT_NEAR(cc->GetTransform().Position().y, cc->SkinWidth(), 0.01f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, TeleportingTheTransformMovesTheCapsule) {
    Floor();
    CharacterController* cc = Player({0, 0.02f, 0});
    Walk(cc, {0, 0, 0}, 2);
    cc->GetTransform().SetPosition({5, 0.02f, 5});
    // Queries see it after the next step or a sync; the next Move starts from there anyway.
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(glm::vec3(5, 1, 0), glm::vec3(0, 0, 1)));
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 1, -3), glm::vec3(0, 0, 1)));
    Walk(cc, {1, 0, 0}, 10);
    EXPECT_NEAR(cc->GetTransform().Position().x, 5.2f, 0.02f);
}

TEST_F(CharacterControllerTest, TriggersNoticeThePlayerAndRaysHitIt) {
    Floor();
    GameObject* zone = Box("Zone", {0, 1, 5}, {2, 2, 2}, false, true);
    Listen(zone);
    CharacterController* cc = Player({0, 0.02f, 0});
    Walk(cc, {0, 0, 3}, 120);  // through the zone and out again
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Zone TriggerEnter Player", "Zone TriggerExit Player"}));
    RaycastHit hit;
    const auto solids = QueryTriggerInteraction::Ignore;
    ASSERT_TRUE(Physics::Raycast(cc->GetTransform().Position() + glm::vec3(0, 1, -5), glm::vec3(0, 0, 1), hit, 10.0f,
                                 Physics::DefaultRaycastLayers, solids));
    EXPECT_EQ(hit.collider.Get(), cc);
    EXPECT_TRUE(hit.collider->CompareTag("Player"));
    EXPECT_FALSE(hit.rigidbody);
    // On another layer, rays for the old one miss it.
    cc->GetGameObject().SetLayer(6);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast(cc->GetTransform().Position() + glm::vec3(0, 1, -5), glm::vec3(0, 0, 1), 10.0f,
                                  1 << 0, solids));
}

TEST_F(CharacterControllerTest, IsBlockedByBodiesAndRefusesToMoveWhenDisabled) {
    Floor();
    GameObject* crate = Box("Crate", {0, 0.5f, 1.5f}, {1, 1, 1}, true);
    CharacterController* cc = Player({0, 0.02f, 0});
    Walk(cc, {0, 0, 0}, 2);
    Walk(cc, {0, 0, 2}, 30);
    // Stopped a skin short of the crate, which stays put: walking pushes nothing by itself.
    EXPECT_NEAR(cc->GetTransform().Position().z, 1.0f - cc->Radius() - cc->SkinWidth(), 0.03f);
    EXPECT_NEAR(crate->GetTransform().Position().z, 1.5f, 1e-3f);

    cc->SetEnabled(false);
    glm::vec3 at = cc->GetTransform().Position();
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(cap.ContainsWarning("inactive controller"));
    EXPECT_EQ(cc->GetTransform().Position(), at);
    EXPECT_FALSE(Physics::Raycast(at + glm::vec3(0, 1, -5), glm::vec3(0, 0, 1), 4.9f));
}

}  // namespace
}  // namespace engine
