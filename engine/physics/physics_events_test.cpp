/*
 * Steps a bare PhysicsWorld, with no game objects or components, and checks the contact events it
 * leaves behind. A test sets up colliders and bodies, calls Step, then reads Events(), which holds
 * the events of the latest step alone, so it has to be read before the next one. Changes made
 * between steps, such as disabling or teleporting, turn into events at the following Step. Either
 * collider of a pair may come out as a or b, so the checks look the sides up instead of assuming
 * an order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

std::vector<ContactEvent> Of(const PhysicsWorld& world, ContactEventType type) {
    std::vector<ContactEvent> out;
    for (const ContactEvent& e : world.Events())
        if (e.type == type) out.push_back(e);
    return out;
}

bool Involves(const ContactEvent& e, ColliderId a, ColliderId b) {
    return (e.a == a && e.b == b) || (e.a == b && e.b == a);
}

class PhysicsEventsTest : public ::testing::Test {
protected:
    // No body is set, so the zone is static and its pose is in world space. The default userData
    // of 100 tells it from a Thing's 7 in the events.
    ColliderId Zone(glm::vec3 centre, glm::vec3 half, std::uint64_t userData = 100) {
        ColliderDesc d;
        d.shape = BoxShape{half};
        d.pose.position = centre;
        d.isTrigger = true;
        d.userData = userData;
        return world.CreateCollider(d);
    }
    ColliderId Floor() {
        ColliderDesc d;
        d.shape = BoxShape{{10, 0.5f, 10}};
        // Half extent 0.5 centred at -0.5 puts the top face at y = 0, the level that the heights
        // in the tests count from.
        d.pose.position = {0, -0.5f, 0};
        d.userData = 1;
        return world.CreateCollider(d);
    }
    // A body with one collider; returns the collider.
    ColliderId Thing(BodyType type, glm::vec3 at, bool trigger = false, std::uint64_t userData = 7,
                     Shape shape = SphereShape{0.5f}) {
        BodyDesc b;
        b.type = type;
        b.pose.position = at;
        BodyId body = world.CreateBody(b);
        ColliderDesc d;
        d.body = body;
        d.shape = std::move(shape);
        d.isTrigger = trigger;
        d.userData = userData;
        return world.CreateCollider(d);
    }

    PhysicsWorld world;
};

TEST_F(PhysicsEventsTest, BodyFallingThroughATriggerEntersStaysAndLeaves) {
    ColliderId zone = Zone({0, 5, 0}, {2, 1, 2});
    ColliderId ball = Thing(BodyType::Dynamic, {0, 9, 0});
    std::vector<ContactEventType> seen;
    int stays = 0;
    // The zone spans y 4 to 6, so the ball of radius 0.5 touches it while its centre is between
    // 6.5 and 3.5. Falling from 9 it gets there after about 0.71 s and leaves after about 1.06 s:
    // some 17 stays, well within the 2 s simulated.
    for (int i = 0; i < 100; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            ASSERT_TRUE(e.IsTrigger());
            ASSERT_TRUE(Involves(e, zone, ball));
            EXPECT_EQ(e.a == zone ? e.userDataA : e.userDataB, 100u);
            EXPECT_EQ(e.a == ball ? e.userDataA : e.userDataB, 7u);
            EXPECT_TRUE(e.points.empty());
            if (e.type == ContactEventType::TriggerStay) ++stays;
            // Folds a run of the same type into one entry, so many stays count once but an enter
            // or exit in the wrong place still shows.
            if (seen.empty() || seen.back() != e.type) seen.push_back(e.type);
        }
    }
    EXPECT_EQ(seen, (std::vector<ContactEventType>{ContactEventType::TriggerEnter, ContactEventType::TriggerStay,
                                                   ContactEventType::TriggerExit}));
    EXPECT_GT(stays, 3);
}

// The rule behind the table: a trigger pair reports when at least one side is on a body that is
// not static.
struct CreatedInsideCase {
    const char* name;
    BodyType zoneBody;  // Static = a zone without a body
    BodyType otherBody;
    bool reports;
};

TEST_F(PhysicsEventsTest, SomethingCreatedInsideATriggerEntersOnTheNextStep) {
    const CreatedInsideCase cases[] = {
        {"dynamic in a static zone", BodyType::Static, BodyType::Dynamic, true},
        {"kinematic in a static zone", BodyType::Static, BodyType::Kinematic, true},
        {"static collider in a static zone", BodyType::Static, BodyType::Static, false},
        {"static collider in a kinematic zone", BodyType::Kinematic, BodyType::Static, true},
        {"kinematic in a kinematic zone", BodyType::Kinematic, BodyType::Kinematic, true},
    };
    for (const CreatedInsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity({0, 0, 0});
        auto make = [&](BodyType type, bool trigger, float size) {
            ColliderDesc d;
            d.shape = BoxShape{glm::vec3(size)};
            d.isTrigger = trigger;
            if (type != BodyType::Static) {
                BodyDesc b;
                b.type = type;
                d.body = w.CreateBody(b);
            }
            return w.CreateCollider(d);
        };
        ColliderId zone = make(c.zoneBody, true, 3.0f);
        // Steps with the zone alone first, so the other collider really is a newcomer. Creating it
        // must add no event by itself; the next Step reports it.
        w.Step(kDt);
        ColliderId thing = make(c.otherBody, false, 0.5f);
        EXPECT_TRUE(w.Events().empty());
        w.Step(kDt);
        auto enters = Of(w, ContactEventType::TriggerEnter);
        if (c.reports) {
            ASSERT_EQ(enters.size(), 1u);
            EXPECT_TRUE(Involves(enters[0], zone, thing));
            w.Step(kDt);
            EXPECT_EQ(Of(w, ContactEventType::TriggerStay).size(), 1u);
        } else {
            EXPECT_TRUE(w.Events().empty());
        }
    }
}

// Ways for the box to leave the zone. A failing case is traced by number, from 0 for Disable to 3
// for Teleport.
enum class Leave { Disable, Destroy, DestroyBody, Teleport };

TEST_F(PhysicsEventsTest, LeavingATriggerAnyWayGivesExitOnTheNextStep) {
    const Leave cases[] = {Leave::Disable, Leave::Destroy, Leave::DestroyBody, Leave::Teleport};
    for (Leave how : cases) {
        SCOPED_TRACE(int(how));
        PhysicsWorld w;
        w.SetGravity({0, 0, 0});
        ColliderDesc zd;
        zd.shape = BoxShape{glm::vec3(2.0f)};
        zd.isTrigger = true;
        zd.userData = 100;
        ColliderId zone = w.CreateCollider(zd);
        BodyId body = w.CreateBody(BodyDesc{});
        ColliderDesc bd;
        bd.body = body;
        bd.userData = 42;
        ColliderId box = w.CreateCollider(bd);
        w.Step(kDt);
        ASSERT_EQ(Of(w, ContactEventType::TriggerEnter).size(), 1u);

        switch (how) {
            case Leave::Disable: w.SetEnabled(box, false); break;
            case Leave::Destroy: w.DestroyCollider(box); break;
            case Leave::DestroyBody: w.DestroyBody(body); break;
            case Leave::Teleport: w.SetPose(body, Pose{{10, 0, 0}}); break;
        }
        w.Step(kDt);
        ASSERT_EQ(w.Events().size(), 1u);
        const ContactEvent& e = w.Events()[0];
        EXPECT_EQ(e.type, ContactEventType::TriggerExit);
        EXPECT_TRUE(Involves(e, zone, box));
        // The exit still carries the collider's userData and body id even when these were
        // destroyed before the step, so a listener can tell who left without looking the ids up in
        // the world.
        EXPECT_EQ(e.a == box ? e.userDataA : e.userDataB, 42u);
        EXPECT_EQ(e.a == box ? e.bodyA : e.bodyB, body);
        EXPECT_EQ(w.Exists(box), how == Leave::Disable || how == Leave::Teleport);
        w.Step(kDt);
        EXPECT_TRUE(w.Events().empty());
    }
}

TEST_F(PhysicsEventsTest, ReEnablingInsideATriggerEntersAgain) {
    world.SetGravity({0, 0, 0});
    ColliderId zone = Zone({0, 0, 0}, glm::vec3(2.0f));
    ColliderId ball = Thing(BodyType::Dynamic, {0, 0, 0});
    world.Step(kDt);
    world.SetEnabled(zone, false);
    world.Step(kDt);
    ASSERT_EQ(Of(world, ContactEventType::TriggerExit).size(), 1u);
    world.SetEnabled(zone, true);
    world.Step(kDt);
    auto enters = Of(world, ContactEventType::TriggerEnter);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_TRUE(Involves(enters[0], zone, ball));
}

TEST_F(PhysicsEventsTest, ChangesUndoneBeforeTheStepAreNoChange) {
    world.SetGravity({0, 0, 0});
    ColliderId zone = Zone({0, 0, 0}, glm::vec3(2.0f));
    Thing(BodyType::Dynamic, {0, 0, 0});
    world.Step(kDt);
    // With no Step between the two switches the pair carries on as a stay. Had a Step run in
    // between, it would have reported an exit and then a new enter.
    world.SetEnabled(zone, false);
    world.SetEnabled(zone, true);
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].type, ContactEventType::TriggerStay);
}

TEST_F(PhysicsEventsTest, TurningATriggerSolidSwapsThePairsKind) {
    ColliderId floor = Floor();
    ColliderId box = Thing(BodyType::Dynamic, {0, 0.5f, 0}, true, 7, BoxShape{glm::vec3(0.5f)});
    // Without gravity the trigger box, which the floor does not hold up, stays where it is put.
    // Lowering it from 0.5 to 0.45 sinks it 0.05 into the floor, so the overlap does not hang on
    // faces that merely touch.
    world.SetUseGravity(world.GetBody(box), false);
    world.SetPose(world.GetBody(box), Pose{{0, 0.45f, 0}});
    world.Step(kDt);
    ASSERT_EQ(Of(world, ContactEventType::TriggerEnter).size(), 1u);
    world.SetTrigger(box, false);
    // A single step closes the trigger pair and opens the collision pair, so no step passes in
    // which neither kind is reported.
    world.Step(kDt);
    auto exits = Of(world, ContactEventType::TriggerExit);
    auto enters = Of(world, ContactEventType::CollisionEnter);
    ASSERT_EQ(exits.size(), 1u);
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_TRUE(Involves(exits[0], floor, box));
    EXPECT_TRUE(Involves(enters[0], floor, box));
    EXPECT_EQ(world.Events().size(), 2u);
}

TEST_F(PhysicsEventsTest, TriggerOnAMovingBodyFollowsIt) {
    world.SetGravity({0, 0, 0});
    ColliderId post = Thing(BodyType::Dynamic, {5, 0, 0}, false, 3, BoxShape{glm::vec3(0.2f)});
    BodyDesc kd;
    kd.type = BodyType::Kinematic;
    BodyId car = world.CreateBody(kd);
    ColliderDesc body;
    body.body = car;
    body.shape = BoxShape{glm::vec3(0.5f)};
    world.CreateCollider(body);
    ColliderDesc sensor;
    sensor.body = car;
    sensor.shape = SphereShape{1.0f};
    sensor.pose.position = {1.5f, 0, 0};
    sensor.isTrigger = true;
    ColliderId nose = world.CreateCollider(sensor);
    world.Step(kDt);
    EXPECT_TRUE(Of(world, ContactEventType::TriggerEnter).empty());
    bool entered = false;
    // The sensor reaches 1.5 + 1.0 = 2.5 ahead of the car and the post's near face is at 4.8, so
    // contact is due with the car at about 2.3, near step 23 of 30. The car's own box gets no
    // further than 3.5, so the enter has to come from the sensor.
    for (int i = 1; i <= 30 && !entered; ++i) {
        world.MovePose(car, Pose{{0.1f * float(i), 0, 0}});
        world.Step(kDt);
        for (const ContactEvent& e : Of(world, ContactEventType::TriggerEnter)) entered |= Involves(e, nose, post);
    }
    EXPECT_TRUE(entered);
    EXPECT_NEAR(world.GetWorldPose(nose).position.x, world.GetPose(car).position.x + 1.5f, 1e-5f);
}

TEST_F(PhysicsEventsTest, BoxLandingOnTheFloorCollidesWithImpulseAndLeavesWhenLifted) {
    ColliderId floor = Floor();
    ColliderId box = Thing(BodyType::Dynamic, {0, 1.5f, 0}, false, 7, BoxShape{glm::vec3(0.5f)});
    std::optional<ContactEvent> enter;
    int stays = 0;
    // The underside starts 1.0 above the floor: it lands after about 0.45 s, some 23 steps, at
    // about 4.4 m/s, which leaves more than 50 steps for stays.
    for (int i = 0; i < 80; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            ASSERT_FALSE(e.IsTrigger());
            ASSERT_TRUE(Involves(e, floor, box));
            if (e.type == ContactEventType::CollisionEnter) {
                ASSERT_FALSE(enter.has_value()) << "entered twice";
                // Copied, because the world's list is replaced by later steps and the landing is
                // examined after the loop.
                enter = e;
            }
            if (e.type == ContactEventType::CollisionStay) ++stays;
            ASSERT_NE(e.type, ContactEventType::CollisionExit);
        }
    }
    ASSERT_TRUE(enter.has_value());
    EXPECT_GT(stays, 20);
    EXPECT_GT(glm::length(enter->impulse), 0.0f);
    // The normal points from b to a, and a's contact point falls relative to b.
    glm::vec3 boxUp = enter->a == box ? glm::vec3(0, 1, 0) : glm::vec3(0, -1, 0);
    EXPECT_GT(glm::dot(enter->normal, boxUp), 0.99f);
    EXPECT_LT(glm::dot(enter->relativeVelocity, boxUp), -3.0f);  // ~ -g * 0.45 s
    EXPECT_GT(glm::dot(enter->impulse, boxUp), 0.0f);

    // Resting: the floor carries the box's weight each step.
    auto stay = Of(world, ContactEventType::CollisionStay);
    ASSERT_EQ(stay.size(), 1u);
    EXPECT_GE(stay[0].points.size(), 3u);
    // For a body of mass 1 this is 9.81 * 0.02 = 0.196, the momentum gravity adds in one step.
    EXPECT_NEAR(glm::dot(stay[0].impulse, boxUp), 9.81f * kDt, 0.05f);
    for (const ContactPoint& p : stay[0].points) EXPECT_NEAR(p.point.y, 0.0f, 0.05f);

    world.SetPose(world.GetBody(box), Pose{{0, 5, 0}});
    world.Step(kDt);
    auto exits = Of(world, ContactEventType::CollisionExit);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_TRUE(Involves(exits[0], floor, box));
    EXPECT_TRUE(exits[0].points.empty());
}

// The rule behind the table: a solid pair reports when at least one of a and b is dynamic. A
// kinematic body is not enough here, though it is for a trigger pair.
struct PairRuleCase {
    const char* name;
    BodyType a, b;
    bool reports;
};

TEST_F(PhysicsEventsTest, CollisionsNeedADynamicBody) {
    const PairRuleCase cases[] = {
        {"dynamic on static", BodyType::Dynamic, BodyType::Static, true},
        {"dynamic on kinematic", BodyType::Dynamic, BodyType::Kinematic, true},
        {"dynamic on dynamic", BodyType::Dynamic, BodyType::Dynamic, true},
        {"kinematic on static", BodyType::Kinematic, BodyType::Static, false},
        {"kinematic on kinematic", BodyType::Kinematic, BodyType::Kinematic, false},
    };
    for (const PairRuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        w.SetGravity({0, 0, 0});
        auto make = [&](BodyType type, float x) {
            ColliderDesc d;
            d.shape = BoxShape{glm::vec3(0.5f)};
            d.pose.position = {x, 0, 0};
            if (type != BodyType::Static) {
                BodyDesc b;
                b.type = type;
                b.pose.position = {x, 0, 0};
                d.body = w.CreateBody(b);
                // On a body the collider's pose is relative to it. Left at x = 0.95 it would add
                // to the body's own 0.95 and place the second box at 1.9, out of reach of the
                // first; as it is, the two overlap by 0.05.
                d.pose = {};
            }
            return w.CreateCollider(d);
        };
        ColliderId first = make(c.a, 0.0f);
        ColliderId second = make(c.b, 0.95f);
        w.Step(kDt);
        auto enters = Of(w, ContactEventType::CollisionEnter);
        ASSERT_EQ(enters.size(), c.reports ? 1u : 0u);
        if (c.reports) {
            EXPECT_TRUE(Involves(enters[0], first, second));
        }
    }
}

TEST_F(PhysicsEventsTest, CompoundBodyReportsPerCollider) {
    ColliderId floor = Floor();
    BodyDesc benchDesc;
    benchDesc.pose.position = {0, 0.6f, 0};
    BodyId bench = world.CreateBody(benchDesc);
    ColliderDesc leg;
    leg.body = bench;
    leg.shape = BoxShape{{0.1f, 0.1f, 0.1f}};
    // The legs hang 0.5 below a body at 0.6 and have a half height of 0.1, so their undersides
    // start at y = 0, while the underside of the top is at 0.55 and should stay clear of the
    // floor.
    leg.pose.position = {-1, -0.5f, 0};
    ColliderId left = world.CreateCollider(leg);
    leg.pose.position = {1, -0.5f, 0};
    ColliderId right = world.CreateCollider(leg);
    leg.pose.position = {0, 0, 0};
    leg.shape = BoxShape{{1.2f, 0.05f, 0.3f}};
    ColliderId top = world.CreateCollider(leg);
    for (int i = 0; i < 30; ++i) world.Step(kDt);
    std::vector<ColliderId> touching;
    // Reads the last step's stays and takes the side that is not the floor. Contacts are listed
    // per collider, so the bench's single body shows up twice.
    for (const ContactEvent& e : Of(world, ContactEventType::CollisionStay)) touching.push_back(e.a == floor ? e.b : e.a);
    // The order of events is left open; once sorted, the expected list relies on left, created
    // first, having the smaller id.
    std::sort(touching.begin(), touching.end());
    EXPECT_EQ(touching, (std::vector<ColliderId>{left, right}));
    (void)top;
}

}  // namespace
}  // namespace engine
