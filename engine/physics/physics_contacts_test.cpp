// Trigger and collision callbacks as the components deliver them: who hears
// what when things arrive, leave, switch off, die or change parents.
#include "engine/physics/physics_system.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/physics.hpp"
#include "engine/testing/physics_test_fixture.hpp"

namespace engine {
namespace {

using physics_test::ContactLog;
using physics_test::PhysicsFixture;
using physics_test::Recorder;
using PhysicsContactsTest = PhysicsFixture;

// Works on its own copy, so callers can pass TakeLog() straight in. Sorting leaves open the order
// in which callbacks arrive within a step but keeps repeats, so a callback delivered twice still
// fails a comparison.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// A trigger zone, and a cart (kinematic body) whose child "Visitor" has a ball
// collider, standing inside it. "Truck" is another body, "Shelf" a plain object.
struct ZoneScene {
    GameObject* zone = nullptr;
    GameObject* cart = nullptr;
    GameObject* visitor = nullptr;
    GameObject* truck = nullptr;
    GameObject* shelf = nullptr;
};

// One row of the table: the action runs once, after the visitor's enter has been heard. The log is
// sorted before the comparison but heard is not, so its entries must be written in sorted order.
struct TriggerRule {
    const char* name;
    std::function<void(World&, ZoneScene&)> action;
    std::vector<std::string> heard;  // over the next two frames, sorted
};

// GoogleTest finds this by argument-dependent lookup and prints the rule's name in failure
// messages; without it the struct would show as raw bytes.
void PrintTo(const TriggerRule& rule, std::ostream* os) { *os << rule.name; }

class TriggerRulesTest : public PhysicsFixture, public ::testing::WithParamInterface<TriggerRule> {
protected:
    ZoneScene Build() {
        ZoneScene s;
        s.zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true);
        Listen(s.zone);
        s.cart = w.CreateObject("Cart");
        s.cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Listen(s.cart);
        s.visitor = Ball("Visitor", {0, 0, 0}, 0.5f, false);
        // Under the cart the visitor's collider counts as part of the cart's body. That gives the
        // pair a side that is not static, and it is why the cart hears the zone too.
        s.visitor->GetTransform().SetParent(&s.cart->GetTransform());
        Listen(s.visitor);
        s.truck = w.CreateObject("Truck");
        s.truck->GetTransform().SetPosition({1, 0, 0});
        s.truck->AddComponent<Rigidbody>()->SetIsKinematic(true);
        // Truck and Shelf get no listener, so a callback delivered to them would not show in the
        // log.
        s.shelf = w.CreateObject("Shelf");
        return s;
    }
};

TEST_P(TriggerRulesTest, Rule) {
    ZoneScene s = Build();
    // The first step produces the enters. Taking them here also empties the log, so what is read
    // later comes from the action.
    Steps(1);
    ASSERT_EQ(Sorted(TakeLog()), (std::vector<std::string>{"Cart TriggerEnter Zone", "Visitor TriggerEnter Zone",
                                                           "Zone TriggerEnter Visitor"}));
    GetParam().action(w, s);
    // The second step catches an exit that is repeated. Stays are not logged by default, which is
    // why an undisturbed contact can be expected as an empty list.
    Steps(2);
    EXPECT_EQ(Sorted(TakeLog()), GetParam().heard);
}

// For changes that take the visitor's side away: neither the visitor nor its cart is told.
const std::vector<std::string> kOnlyZoneHearsTheExit = {"Zone TriggerExit Visitor"};
const std::vector<std::string> kBothSidesExit = {"Cart TriggerExit Zone", "Visitor TriggerExit Zone",
                                                 "Zone TriggerExit Visitor"};

// The closing lambda turns each rule's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores. The last row expects no CollisionEnter after the zone
// turns solid, since a kinematic body against a static box is not a colliding pair.
INSTANTIATE_TEST_SUITE_P(
    PhysicsContacts, TriggerRulesTest,
    ::testing::Values(
        // Switched off inside: only the other side hears the exit.
        TriggerRule{"VisitorDeactivated", [](World&, ZoneScene& s) { s.visitor->SetActive(false); },
                    kOnlyZoneHearsTheExit},
        TriggerRule{"ItsBodyDeactivated", [](World&, ZoneScene& s) { s.cart->SetActive(false); },
                    kOnlyZoneHearsTheExit},
        TriggerRule{"ColliderDisabled",
                    [](World&, ZoneScene& s) { s.visitor->GetComponent<Collider>()->SetEnabled(false); },
                    kOnlyZoneHearsTheExit},
        // Destroyed inside: the other side hears it when the destroy takes effect.
        TriggerRule{"VisitorDestroyed", [](World& w, ZoneScene& s) { w.Destroy(s.visitor); }, kOnlyZoneHearsTheExit},
        TriggerRule{"ItsBodyObjectDestroyed", [](World& w, ZoneScene& s) { w.Destroy(s.cart); },
                    kOnlyZoneHearsTheExit},
        TriggerRule{"ColliderComponentDestroyed",
                    [](World& w, ZoneScene& s) { w.Destroy(s.visitor->GetComponent<Collider>()); },
                    kOnlyZoneHearsTheExit},
        // Off and on again before the step: nothing happened.
        TriggerRule{"DisabledAndEnabledBetweenSteps",
                    [](World&, ZoneScene& s) {
                        s.visitor->GetComponent<Collider>()->SetEnabled(false);
                        s.visitor->GetComponent<Collider>()->SetEnabled(true);
                    },
                    {}},
        // New parents keep the contact, also when the collider joins another body.
        TriggerRule{"BodyMovedUnderAPlainObject",
                    [](World&, ZoneScene& s) { s.cart->GetTransform().SetParent(&s.shelf->GetTransform()); }, {}},
        TriggerRule{"ColliderMovedToAnotherBody",
                    [](World&, ZoneScene& s) { s.visitor->GetTransform().SetParent(&s.truck->GetTransform()); },
                    {}},
        TriggerRule{"TeleportedOut", [](World&, ZoneScene& s) { s.cart->GetTransform().SetPosition({10, 0, 0}); },
                    kBothSidesExit},
        // Without its body the collider stands still like the zone: no pair reports.
        TriggerRule{"BodyDestroyedMidContact",
                    [](World& w, ZoneScene& s) { w.Destroy(s.cart->GetComponent<Rigidbody>()); },
                    {"Visitor TriggerExit Zone", "Zone TriggerExit Visitor"}},
        TriggerRule{"ZoneStopsBeingATrigger",
                    [](World&, ZoneScene& s) { s.zone->GetComponent<Collider>()->SetIsTrigger(false); },
                    kBothSidesExit}),
    [](const ::testing::TestParamInfo<TriggerRule>& rule) { return std::string(rule.param.name); });

TEST_F(PhysicsContactsTest, SomethingMadeOrSwitchedOnInsideATriggerEntersAtTheNextStep) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true);
    Listen(zone);
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, true);
    crate->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(crate);
    // No step has run yet, so the crate has not entered the zone. The copy made from it starts
    // inactive as well and needs its own SetActive.
    crate->SetActive(false);
    // The copy gets no Listen call; that it logs under its own name shows the Recorder was cloned
    // with the crate.
    GameObject* copy = w.Instantiate(*crate, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(TakeLog().empty());
    copy->SetActive(true);
    EXPECT_TRUE(TakeLog().empty()) << "not before the step";
    Steps(1);
    EXPECT_EQ(Sorted(TakeLog()),
              (std::vector<std::string>{"Crate(Clone) TriggerEnter Zone", "Zone TriggerEnter Crate(Clone)"}));
    crate->SetActive(true);
    Steps(1);
    EXPECT_EQ(Sorted(TakeLog()), (std::vector<std::string>{"Crate TriggerEnter Zone", "Zone TriggerEnter Crate"}));
    // Stays come every step while inside.
    zone->GetComponent<Recorder>()->logStays = true;
    // Two steps with two objects inside give four stays. The flag is set on the zone's Recorder
    // alone, so the crates add no lines.
    Steps(2);
    EXPECT_EQ(Sorted(TakeLog()), (std::vector<std::string>{"Zone TriggerStay Crate", "Zone TriggerStay Crate",
                                                           "Zone TriggerStay Crate(Clone)",
                                                           "Zone TriggerStay Crate(Clone)"}));
}

TEST_F(PhysicsContactsTest, ACallbackSwitchingTheOtherSideOffEndsTheContactCleanly) {
    // Switches the visitor off from within the enter callback, while the contact is still being
    // reported.
    class Bouncer : public Component {
    public:
        void OnTriggerEnter(Collider& other) override { other.GetGameObject().SetActive(false); }
    };
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true);
    zone->AddComponent<Bouncer>();
    Listen(zone);
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, true);
    crate->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Listen(crate);
    Steps(3);
    // Three counts are checked instead of the whole log: whether the crate hears its own enter is
    // left open, because the zone's callback may have switched it off before its turn.
    std::vector<std::string> log = TakeLog();
    // The zone hears the crate come and go; the crate, switched off, hears no exit.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone TriggerEnter Crate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone TriggerExit Crate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Crate TriggerExit Zone"), 0);
    EXPECT_FALSE(crate->ActiveSelf());
}

TEST_F(PhysicsContactsTest, CollisionsReachBothObjectsAndTheBodyOfAChildCollider) {
    GameObject* floor = Floor();
    Recorder* floorEar = Listen(floor);
    // The crate has a body but no collider and the lid a collider but no body, so the test can
    // tell which of the two each callback names.
    GameObject* crate = w.CreateObject("Crate");
    crate->GetTransform().SetPosition({0, 1, 0});
    crate->AddComponent<Rigidbody>();
    Recorder* crateEar = Listen(crate);
    GameObject* lid = Box("Lid", {0, 1, 0}, {1, 1, 1});
    lid->GetTransform().SetParent(&crate->GetTransform());
    Recorder* lidEar = Listen(lid);
    // A behaviour switched off still hears contacts, as game code relies on.
    lidEar->SetEnabled(false);

    // The lid's underside starts 0.5 above the floor, so it lands after about 0.32 s, or 16 steps
    // of 0.02 s, at sqrt(2 * 9.81 * 0.5) = 3.1 m/s. The remaining steps let it come to rest.
    Steps(40);
    EXPECT_EQ(Sorted(TakeLog()), (std::vector<std::string>{"Crate CollisionEnter Floor", "Floor CollisionEnter Lid",
                                                           "Lid CollisionEnter Floor"}));
    // A reference into the Recorder, so it changes with later callbacks. Stays refresh it too,
    // though they are not logged, so here it shows the resting contact; the landing is kept in
    // lastEnter.
    const Collision& seenByFloor = floorEar->lastCollision;
    EXPECT_EQ(seenByFloor.rigidbody.Get(), crate->GetComponent<Rigidbody>());
    EXPECT_EQ(seenByFloor.gameObject.Get(), crate);
    EXPECT_EQ(seenByFloor.transform.Get(), &crate->GetTransform());
    EXPECT_EQ(seenByFloor.collider.Get(), lid->GetComponent<Collider>());
    ASSERT_GT(seenByFloor.ContactCount(), 0);
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f) << "from the crate towards the floor";
    const Collision& seenByCrate = crateEar->lastCollision;
    // The floor has no Rigidbody, so this handle is empty and gameObject names the object with the
    // collider instead.
    EXPECT_FALSE(seenByCrate.rigidbody);
    EXPECT_EQ(seenByCrate.gameObject.Get(), floor);
    EXPECT_NEAR(seenByCrate.GetContact(0).normal.y, 1.0f, 1e-3f);
    // Resting: the floor holds it up with its weight each step.
    EXPECT_NEAR(seenByCrate.impulse.y, 9.81f * 0.02f, 0.05f);
    EXPECT_NEAR(seenByFloor.impulse.y, -seenByCrate.impulse.y, 1e-4f);
    // It hit at about 3 m/s: seen from the crate the floor came up at it.
    EXPECT_GT(crateEar->lastEnter.relativeVelocity.y, 2.0f);
    EXPECT_LT(floorEar->lastEnter.relativeVelocity.y, -2.0f);
    // Checked before the bad index is asked for, so the error found afterwards can only come from
    // that call.
    EXPECT_FALSE(cap.ContainsError("GetContact"));
    EXPECT_FLOAT_EQ(seenByCrate.GetContact(99).separation, 0.0f);
    EXPECT_TRUE(cap.ContainsError("GetContact(99)"));

    // Picked up: every side hears the exit.
    crate->GetTransform().SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(Sorted(TakeLog()), (std::vector<std::string>{"Crate CollisionExit Floor", "Floor CollisionExit Lid",
                                                           "Lid CollisionExit Floor"}));
    EXPECT_EQ(crateEar->lastCollision.ContactCount(), 0);
}

TEST_F(PhysicsContactsTest, DestroyingOneSideOfACollisionTellsTheOtherAndNothingAfter) {
    GameObject* floor = Floor();
    Listen(floor);
    GameObject* crate = Box("Crate", {0, 0.6f, 0}, {1, 1, 1}, true);
    Listen(crate);
    Steps(20);
    ASSERT_EQ(Sorted(TakeLog()),
              (std::vector<std::string>{"Crate CollisionEnter Floor", "Floor CollisionEnter Crate"}));
    w.Destroy(floor);
    // Three steps show that the exit comes once. The floor had a listener too, and its silence is
    // part of the expected log.
    Steps(3);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"Crate CollisionExit Floor"}));
    EXPECT_LT(crate->GetTransform().Position().y, 0.5f) << "nothing holds it up any more";
}

TEST_F(PhysicsContactsTest, AWorldShuttingDownTellsNobody) {
    Listen(Box("Zone", {0, 0, 0}, {4, 4, 4}, false, true));
    Listen(Floor());
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    Listen(crate);
    Steps(10);
    // Shows that contacts had been reported and empties the log, so the check after the restart
    // covers what the restart itself sends.
    ASSERT_FALSE(TakeLog().empty());
    hw.Restart();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsContactsTest, IgnoredLayerPairsPassThroughEachOther) {
    GameObject* floor = Floor();
    Listen(floor);
    GameObject* ball = Ball("Ball", {0, 1, 0}, 0.25f);
    // The floor stays on the default layer 0, so the pair to ignore is 0 and 8. Reading it back as
    // (8, 0) shows that the order does not matter.
    ball->SetLayer(8);
    Physics::IgnoreLayerCollision(0, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    // 50 steps are one second, in which a free ball falls about 5 m, from 1 to about -4; one
    // stopped by the floor would rest at its radius, 0.25.
    Steps(50);
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
    EXPECT_TRUE(TakeLog().empty());
    // Switched on again, and the layer changed on the fly, it lands.
    Physics::IgnoreLayerCollision(0, 8, false);
    GameObject* second = Ball("Second", {3, 1, 0}, 0.25f);
    second->SetLayer(8);
    Steps(50);
    EXPECT_NEAR(second->GetTransform().Position().y, 0.25f, 0.05f);
}

}  // namespace
}  // namespace engine
