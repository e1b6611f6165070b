// Rigidbody and joints through objects and frames: transforms following bodies,
// forces, kinematic carrying and releasing, and bodies coming and going.
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "engine/core/message_registry.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/fixed_joint.hpp"
#include "engine/physics/physics.hpp"
#include "engine/testing/physics_test_fixture.hpp"

namespace engine {
namespace {

using physics_test::PhysicsFixture;
using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, AFallingBoxLandsOnTheFloorAndItsTransformFollows) {
    Floor();
    GameObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, true);
    auto* rb = crate->GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_LT(crate->GetTransform().Position().y, 3.0f);
    // Ten steps of 0.02 s under gravity of about 9.8 give roughly -2 m/s, well past the bound.
    EXPECT_LT(rb->Velocity().y, -1.0f);
    // Compared exactly, since WriteBack copies the body's pose into the transform unchanged.
    EXPECT_EQ(rb->Position(), crate->GetTransform().Position());
    Steps(100);
    // The crate is 1 high and the floor's surface is at 0, so its centre rests at 0.5.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.05f);
    // A child rides along with the transform.
    GameObject* label = w.CreateObject("Label");
    label->GetTransform().SetParent(&crate->GetTransform(), false);
    label->GetTransform().SetLocalPosition({0, 1, 0});
    // Sets the transform without telling the Rigidbody; the next step has to notice the change and
    // carry it to the body.
    crate->GetTransform().SetPosition({0, 3, 0});
    Steps(10);
    EXPECT_NEAR(label->GetTransform().Position().y, crate->GetTransform().Position().y + 1.0f, 1e-4f);
    EXPECT_LT(crate->GetTransform().Position().y, 3.0f) << "moved by code, then falling again";
}

TEST_F(RigidbodyTest, ABodyAsleepOnSomethingThatMovesAwayWakesAndFalls) {
    GameObject* floor = Floor();
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    // Four simulated seconds let the crate settle and fall asleep. The assert matters: with a
    // crate still awake, the fall below would prove nothing about waking.
    Steps(200);
    ASSERT_TRUE(crate->GetComponent<Rigidbody>()->IsSleeping());
    // The crate itself is not touched, so it can fall only if moving its support wakes it.
    floor->GetTransform().SetPosition({0, -3, 0});
    Steps(10);
    EXPECT_LT(crate->GetTransform().Position().y, 0.3f);
}

TEST_F(RigidbodyTest, ExplosionsPushDynamicBodiesInReachAndLeaveKinematicOnes) {
    Floor();
    GameObject* near = Box("Near", {2, 0.5f, 0}, {1, 1, 1}, true);
    GameObject* held = Box("Held", {-2, 0.5f, 0}, {1, 1, 1}, true);
    held->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // Its nearest face is at z 8.5, outside the blast radius of 5.
    GameObject* far = Box("Far", {0, 0.5f, 9}, {1, 1, 1}, true);
    Steps(5);
    // As a grenade does it: every collider in reach, the body on its object.
    const glm::vec3 blast(0, 0.2f, 0);
    int pushed = 0;
    for (Collider* c : Physics::OverlapSphere(blast, 5.0f)) {
        if (auto* rb = c->GetComponent<Rigidbody>()) {
            // Near's closest face is at x 1.5, so it gets about 500 * (1 - 1.5 / 5) = 350. Aiming
            // from 1 below the blast point, at y -0.8, tilts the push upwards.
            rb->AddExplosionForce(500.0f, blast, 5.0f, 1.0f, ForceMode::Impulse);
            ++pushed;
        }
    }
    // Near and Held. The kinematic box still has a collider to find, so it is counted although the
    // push does not move it.
    EXPECT_EQ(pushed, 2);
    Steps(10);
    EXPECT_GT(near->GetTransform().Position().x, 2.5f);
    EXPECT_GT(near->GetTransform().Position().y, 0.6f) << "the upwards modifier lifts it";
    // No move was queued, so WantsWriteBack is false and the transform is never written; that is
    // why an exact comparison holds.
    EXPECT_EQ(held->GetTransform().Position(), glm::vec3(-2, 0.5f, 0));
    EXPECT_NEAR(far->GetTransform().Position().z, 9.0f, 1e-3f);
    // Radius 0 reaches any distance at full force.
    far->GetComponent<Rigidbody>()->AddExplosionForce(10.0f, blast, 0.0f, 0.0f, ForceMode::VelocityChange);
    Steps(1);
    // The blast is almost level with Far and 9 away along z, so nearly the whole change of 10 m/s
    // goes into z.
    EXPECT_GT(far->GetComponent<Rigidbody>()->Velocity().z, 5.0f);
}

TEST_F(RigidbodyTest, AKinematicCarOnAMovingBedStaysOnItAndRestsThereWhenReleased) {
    GameObject* truck = w.CreateObject("Truck");
    truck->GetTransform().SetPosition({0, 1, 0});
    GameObject* bed = Box("Bed", {0, 1, 0}, {3, 0.2f, 6}, true);
    bed->GetComponent<Rigidbody>()->SetIsKinematic(true);
    bed->GetTransform().SetParent(&truck->GetTransform());
    // The bed's top is at 1 + 0.1 = 1.1 and the car is 1 high, so at 1.6 it just touches.
    GameObject* car = Box("Car", {0, 1.6f, 0}, {1.8f, 1, 4}, true);
    auto* carBody = car->GetComponent<Rigidbody>();
    carBody->SetMass(1200.0f);
    carBody->SetIsKinematic(true);
    // A chain of truck, bed and car. Only the truck is moved below, and the bodies of the other
    // two have to follow through their transforms.
    car->GetTransform().SetParent(&bed->GetTransform());
    Steps(1);
    // The truck drives off, with the car held on the bed.
    for (int i = 1; i <= 100; ++i) {
        // Ends at (5, 1, 2) after 100 steps, far enough for a car left behind to show.
        truck->GetTransform().SetPosition({0.05f * i, 1, 0.02f * i});
        Steps(1);
    }
    glm::vec3 offset = car->GetTransform().Position() - bed->GetTransform().Position();
    EXPECT_NEAR(glm::distance(offset, glm::vec3(0, 0.6f, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(carBody->Position(), car->GetTransform().Position());
    // Released: off the bed's hierarchy, a dynamic body settles on the bed.
    car->GetTransform().SetParent(nullptr);
    // Called after the parent is gone: the switch first syncs the body to the transform, so the
    // car starts falling from its place on the bed.
    carBody->SetIsKinematic(false);
    Steps(100);
    glm::vec3 rest = car->GetTransform().Position();
    EXPECT_NEAR(rest.y, 1.1f + 0.5f, 0.03f);
    EXPECT_NEAR(rest.x, bed->GetTransform().Position().x, 0.05f);
    EXPECT_FALSE(carBody->IsKinematic());
}

TEST_F(RigidbodyTest, APlatformMovedWithMovePositionCarriesWhatStandsOnIt) {
    GameObject* lift = Box("Lift", {0, 0, 0}, {4, 0.2f, 4}, true);
    auto* liftBody = lift->GetComponent<Rigidbody>();
    liftBody->SetIsKinematic(true);
    // The lift's top is at 0.1, so the crate's centre belongs at 0.6; the steps below let it
    // settle before the lift moves.
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1}, true);
    Steps(30);
    ASSERT_NEAR(crate->GetTransform().Position().y, 0.6f, 0.03f);
    for (int i = 1; i <= 50; ++i) {
        // Queued again before each step, because WriteBack clears the move. At 0.02 m per 0.02 s
        // the lift rises at 1 m/s and ends at 1.0, with the crate at 1.6.
        liftBody->MovePosition({0, 0.02f * i, 0});
        Steps(1);
    }
    EXPECT_NEAR(lift->GetTransform().Position().y, 1.0f, 1e-4f) << "the transform follows the move";
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.6f, 0.05f);
}

TEST_F(RigidbodyTest, SettingsAndConstraintsReachTheBody) {
    GameObject* go = Box("Crate", {0, 5, 0}, {1, 1, 1}, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    EXPECT_TRUE(rb->FreezeRotation());
    // Rotation is already frozen, so each component is zeroed before it reaches the body.
    rb->SetAngularVelocity({0, 3, 0});
    rb->SetVelocity({1, 0, 0});
    Steps(25);
    EXPECT_NEAR(go->GetTransform().Position().y, 5.0f, 1e-4f);
    // 25 steps of 0.02 s at 1 m/s cover 0.5 m.
    EXPECT_NEAR(go->GetTransform().Position().x, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-4f);
    rb->SetConstraints(RigidbodyConstraints::None);
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 0, 0});
    // With the constraints lifted, height 5 is kept by gravity being off and the velocity being
    // zero.
    Steps(10);
    EXPECT_NEAR(go->GetTransform().Position().y, 5.0f, 1e-4f);
    rb->SetUseGravity(true);
    rb->SetDrag(1000.0f);
    Steps(10);
    // Free fall would be 0.2 m; the drag holds it near 0.2 m/s.
    EXPECT_NEAR(go->GetTransform().Position().y, 5.0f - 10 * 0.02f * 0.2f, 0.01f);
    rb->SetMass(-1.0f);
    EXPECT_TRUE(cap.ContainsError("mass must be positive"));
    // The refused value leaves the previous mass in place.
    EXPECT_FLOAT_EQ(rb->Mass(), 1.0f);
}

TEST_F(RigidbodyTest, BodiesComeAndGoUnderTheirColliders) {
    Floor();
    // Colliders first, the body added later: they become its shape and it falls.
    GameObject* crate = Box("Crate", {0, 2, 0}, {1, 1, 1});
    // Its underside is at 2.5, level with the crate's top.
    GameObject* handle = Box("Handle", {0, 2.6f, 0}, {0.2f, 0.2f, 0.2f});
    handle->GetTransform().SetParent(&crate->GetTransform());
    auto* rb = crate->AddComponent<Rigidbody>();
    // Checked without a step in between: OnEnable rehomes the colliders as soon as the body
    // exists.
    EXPECT_EQ(crate->GetComponent<Collider>()->AttachedRigidbody(), rb);
    EXPECT_EQ(handle->GetComponent<Collider>()->AttachedRigidbody(), rb);
    Steps(100);
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
    // Destroyed mid-contact: the colliders stay where they are as scenery.
    w.Destroy(rb);
    Steps(2);
    EXPECT_EQ(crate->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0)));
    glm::vec3 before = crate->GetTransform().Position();
    Steps(20);
    // Exact, because with the Rigidbody gone nothing writes this transform any more.
    EXPECT_EQ(crate->GetTransform().Position(), before);
    // Switched off and on: made again where the transform is, at rest.
    auto* again = crate->AddComponent<Rigidbody>();
    Steps(1);
    crate->SetActive(false);
    // Moved while there is no body, so Sync plays no part. OnEnable reads the transform when the
    // object comes back, which makes the new pose visible before any step.
    crate->GetTransform().SetPosition({0, 4, 0});
    crate->SetActive(true);
    EXPECT_EQ(again->Position(), glm::vec3(0, 4, 0));
    EXPECT_EQ(again->Velocity(), glm::vec3(0));
    EXPECT_EQ(handle->GetComponent<Collider>()->AttachedRigidbody(), again);
}

TEST_F(RigidbodyTest, AThrownItemHitsTheWallInsteadOfPassingThrough) {
    GameObject* wall = Box("Wall", {0, 0, 10}, {10, 10, 0.1f});
    Listen(wall);
    GameObject* bolt = Ball("Bolt", {0, 0, 0}, 0.05f);
    auto* rb = bolt->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    // At 200 m/s the bolt covers 4 m a step, from z 8 to z 12 in one go, and the wall is only 0.1
    // thick. Without swept collision no step would find the two touching.
    rb->SetVelocity({0, 0, 200});
    Steps(10);
    EXPECT_LT(bolt->GetTransform().Position().z, 10.0f);
    const auto& log = physics_test::ContactLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Wall CollisionEnter Bolt"), log.end());
}

TEST_F(RigidbodyTest, InstantiateCopiesTheSettings) {
    GameObject* go = Box("Crate", {0, 5, 0}, {1, 1, 1}, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetMass(30.0f);
    rb->SetDrag(0.5f);
    rb->SetIsKinematic(true);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationY);
    GameObject* copy = w.Instantiate(*go);
    auto* crb = copy->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(crb->Mass(), 30.0f);
    EXPECT_FLOAT_EQ(crb->Drag(), 0.5f);
    EXPECT_TRUE(crb->IsKinematic());
    EXPECT_EQ(crb->Constraints(), RigidbodyConstraints::FreezeRotationY);
    EXPECT_TRUE(crb->Id().IsValid());
    // The settings are shared but the body is not: with a common id, moving or destroying one
    // object would affect the other.
    EXPECT_NE(crb->Id(), rb->Id());
}

// Records the force it is told. The start value of -1 shows that no message has arrived yet.
class JointBreakListener : public Component {
public:
    void OnJointBreak(float force) { heard = force; }
    float heard = -1.0f;
};

TEST_F(RigidbodyTest, FixedJointsHoldUntilDestroyedOrBroken) {
    // OnJointBreak overrides nothing, so the registry has to tie the message name to the method
    // before a joint can break.
    MessageRegistry::Register<JointBreakListener>("OnJointBreak", &JointBreakListener::OnJointBreak);
    GameObject* hook = Box("Hook", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    auto* pin = hook->AddComponent<FixedJoint>();  // to the world
    GameObject* load = Box("Load", {0, 4, 0}, {1, 1, 1}, true);
    auto* weld = load->AddComponent<FixedJoint>();
    // The pin leaves its connectedBody unset and so holds to the world; the weld hangs the load
    // from the hook.
    weld->connectedBody = hook->GetComponent<Rigidbody>();
    Steps(50);
    EXPECT_NEAR(hook->GetTransform().Position().y, 5.0f, 0.02f);
    EXPECT_NEAR(load->GetTransform().Position().y, 4.0f, 0.05f);
    EXPECT_TRUE(weld->Id().IsValid());

    w.Destroy(weld);
    // Half a second of free fall is about 1.2 m, from 4.0 to roughly 2.8.
    Steps(25);
    EXPECT_LT(load->GetTransform().Position().y, 3.0f);
    EXPECT_NEAR(hook->GetTransform().Position().y, 5.0f, 0.02f);

    // A weak pin breaks under a heavy pull: told by message, then gone.
    auto* ear = hook->AddComponent<JointBreakListener>();
    pin->breakForce = 50.0f;
    // The load is gone by now, so the pin carries just the hook: 100 kg weigh about 980 N against
    // a limit of 50.
    hook->GetComponent<Rigidbody>()->SetMass(100.0f);
    Steps(5);
    // The message carries the joint's limit, not the larger pull that broke it.
    EXPECT_FLOAT_EQ(ear->heard, 50.0f);
    EXPECT_EQ(hook->GetComponent<FixedJoint>(), nullptr);
    Steps(20);
    EXPECT_LT(hook->GetTransform().Position().y, 4.5f);
}

TEST_F(RigidbodyTest, ARagdollLimbHangsFromItsCharacterJoint) {
    GameObject* torso = Box("Torso", {0, 5, 0}, {0.5f, 0.8f, 0.3f}, true);
    // Pinned to the world, so the torso stays put while the arm swings.
    torso->AddComponent<FixedJoint>();
    GameObject* arm = Box("Arm", {0.6f, 5, 0}, {0.6f, 0.15f, 0.15f}, true);
    // Though a child of the torso, the arm has its own Rigidbody, so its collider does not become
    // part of the torso's shape.
    arm->GetTransform().SetParent(&torso->GetTransform());
    // Damped so that it comes to hang rather than swing on.
    arm->GetComponent<Rigidbody>()->SetAngularDrag(5.0f);
    arm->GetComponent<Rigidbody>()->SetDrag(2.0f);
    auto* shoulder = arm->AddComponent<CharacterJoint>();
    shoulder->connectedBody = torso->GetComponent<Rigidbody>();
    // In the arm's own axes: its centre is at x 0.6 and it is 0.6 long, so -0.3 is the end at x
    // 0.3.
    shoulder->anchor = {-0.3f, 0, 0};
    Steps(150);
    // The arm swings down about the shoulder at (0.3, 5, 0) and stays attached there.
    glm::vec3 armAt = arm->GetTransform().Position();
    EXPECT_NEAR(glm::distance(armAt, glm::vec3(0.3f, 5, 0)), 0.3f, 0.05f);
    // Hanging straight down would put the centre at 4.7, so this bound asks for a real swing yet
    // allows some tilt.
    EXPECT_LT(armAt.y, 4.8f);
    EXPECT_NEAR(torso->GetTransform().Position().y, 5.0f, 0.05f);
}

}  // namespace
}  // namespace engine
