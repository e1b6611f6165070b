/*
 * Checks PhysicsWorld through its public calls: ray, sphere and overlap queries, layer filtering,
 * forces and stepping, joints, id lifetime and repeatability. Fixture tests fill one shared world
 * through three small helpers, while the table-driven tests build a local world per row so that
 * colliders of one row cannot be hit in the next. Time moves only through explicit Step calls, so
 * expected motion follows from the number of steps times the step length. Refused or stale calls
 * are checked by their return value together with the error count in a LogCapture, which has to
 * exist before the calls it counts.
 */
#include "engine/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// GoogleTest builds a new fixture object for each TEST_F, so every test starts with an empty world
// and no ids carry over.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // The desc names no body, so the centre is a world position. The box reaches half to either
    // side of it: half 1 at z -5 puts the near face at z -4.
    ColliderId StaticBox(glm::vec3 centre, glm::vec3 half, std::uint64_t userData = 0, int layer = kDefaultLayer,
                         bool trigger = false) {
        ColliderDesc d;
        d.shape = BoxShape{half};
        d.pose.position = centre;
        d.userData = userData;
        d.layer = layer;
        d.isTrigger = trigger;
        return world.CreateCollider(d);
    }
    // The body has no shape until Attach is called. Fields not set here, such as mass, keep the
    // BodyDesc defaults, and the explosion test counts on that mass being 1 kg.
    BodyId Body(BodyType type, glm::vec3 position, bool gravity = true) {
        BodyDesc d;
        d.type = type;
        d.pose.position = position;
        d.useGravity = gravity;
        return world.CreateBody(d);
    }
    // The local offset is relative to the body: a body at z -10 with local z 1 puts the collider's
    // centre at z -9. An invalid id comes back when the world refuses the shape, so tests can
    // check the result.
    ColliderId Attach(BodyId body, Shape shape, glm::vec3 local = glm::vec3(0.0f), bool trigger = false) {
        ColliderDesc d;
        d.body = body;
        d.shape = std::move(shape);
        d.pose.position = local;
        d.isTrigger = trigger;
        return world.CreateCollider(d);
    }

    PhysicsWorld world;
};

// ---- raycasts ---------------------------------------------------------------

struct NearFarCase {
    const char* name;
    int nearLayer;
    bool nearTrigger;
    std::uint32_t mask;
    TriggerInteraction triggers;
    // False means the ray must pass through the near box and report the far one.
    bool expectNear;
};

// Rows vary only the near box and the query. The far box keeps the default layer and is no
// trigger, so each row has something to hit and a wrongly filtered near box shows up as the wrong
// id, not as a missing hit.
TEST_F(PhysicsWorldTest, RaycastPicksTheNearestColliderThatPassesTheFilter) {
    const NearFarCase cases[] = {
        {"plain", kDefaultLayer, false, kDefaultRaycastMask, TriggerInteraction::Collide, true},
        {"mask leaves out the near layer", kWaterLayer, false, ~PhysicsWorld::Mask({kWaterLayer}),
         TriggerInteraction::Collide, false},
        {"trigger hit by default", kDefaultLayer, true, kDefaultRaycastMask, TriggerInteraction::Collide, true},
        {"trigger skipped on Ignore", kDefaultLayer, true, kDefaultRaycastMask, TriggerInteraction::Ignore, false},
        {"Ignore Raycast out of the default mask", kIgnoreRaycastLayer, false, kDefaultRaycastMask,
         TriggerInteraction::Collide, false},
        {"Ignore Raycast hit with every layer", kIgnoreRaycastLayer, false, kAllLayers, TriggerInteraction::Collide,
         true},
    };
    for (const NearFarCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ColliderDesc nearDesc;
        nearDesc.shape = BoxShape{glm::vec3(1.0f)};
        nearDesc.pose.position = {0, 0, -5};
        nearDesc.layer = c.nearLayer;
        nearDesc.isTrigger = c.nearTrigger;
        nearDesc.userData = 11;
        ColliderId nearBox = w.CreateCollider(nearDesc);
        ColliderDesc farDesc;
        farDesc.shape = BoxShape{glm::vec3(1.0f)};
        farDesc.pose.position = {0, 0, -10};
        farDesc.userData = 22;
        ColliderId farBox = w.CreateCollider(farDesc);

        // The direction has length 2 on purpose of the check below: distances must still come out
        // in world units, 4 and 9, and not as multiples of the direction, which would give 2 and
        // 4.5.
        auto hit = w.Raycast({0, 0, 0}, {0, 0, -2}, 100.0f, c.mask, c.triggers);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, c.expectNear ? nearBox : farBox);
        EXPECT_EQ(hit->userData, c.expectNear ? 11u : 22u);
        EXPECT_NEAR(hit->distance, c.expectNear ? 4.0f : 9.0f, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.expectNear ? -4.0f : -9.0f, 1e-3f);
        EXPECT_NEAR(hit->normal.z, 1.0f, 1e-3f);
        // Both boxes were created without a body, so the hit carries an invalid body id.
        EXPECT_FALSE(hit->body.IsValid());
    }
}

struct ShapeRayCase {
    const char* name;
    Shape shape;
    Pose pose;
    glm::vec3 origin, direction;
    std::optional<float> distance;  // none: no hit
    // Read only when a hit is expected; rows without a distance leave it empty.
    glm::vec3 normal;
};

TEST_F(PhysicsWorldTest, RaysMeetEachShapeAtItsSurface) {
    const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const std::vector<glm::vec3> cube = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1},
                                         {-1, -1, 1},  {1, -1, 1},  {-1, 1, 1},  {1, 1, 1}};
    // The turned box shows a diamond to the ray, with the face x + z = sqrt(2). At x 0.3 that face
    // lies at z 1.114, so the distance is 5 - 1.114 = 3.886; a ray at x 0 would meet the edge,
    // where the normal is ambiguous. A capsule's height includes its caps: height 3 ends at 1.5,
    // hence 5 - 1.5 = 3.5 along its axis, while from the side the radius gives 4 - 0.5 = 3.5. The
    // capsule ray at y 1.1 starts inside the upper cap, above the straight part that ends at y 1.
    const ShapeRayCase cases[] = {
        {"box face", BoxShape{{1, 2, 3}}, {}, {5, 0, 0}, {-1, 0, 0}, 4.0f, {1, 0, 0}},
        {"turned box", BoxShape{glm::vec3(1.0f)}, {{}, turned}, {0.3f, 0, 5}, {0, 0, -1},
         5.0f - (std::sqrt(2.0f) - 0.3f), glm::normalize(glm::vec3(1, 0, 1))},
        {"box from inside", BoxShape{glm::vec3(1.0f)}, {}, {0, 0, 0}, {1, 0, 0}, std::nullopt, {}},
        {"sphere", SphereShape{1.5f}, {{0, 1, 0}}, {0, 1, 6}, {0, 0, -1}, 4.5f, {0, 0, 1}},
        {"sphere from inside", SphereShape{1.5f}, {}, {0.5f, 0, 0}, {1, 0, 0}, std::nullopt, {}},
        {"capsule side", CapsuleShape{0.5f, 3.0f}, {}, {4, 0.5f, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
        {"capsule cap", CapsuleShape{0.5f, 3.0f}, {}, {0, 5, 0}, {0, -1, 0}, 3.5f, {0, 1, 0}},
        {"capsule along x", CapsuleShape{0.5f, 3.0f, Axis::X}, {}, {5, 0, 0}, {-1, 0, 0}, 3.5f, {1, 0, 0}},
        {"capsule from inside", CapsuleShape{0.5f, 3.0f}, {}, {0, 1.1f, 0}, {0, 1, 0}, std::nullopt, {}},
        {"convex hull", ConvexMeshShape{cube}, {}, {0, 6, 0}, {0, -1, 0}, 5.0f, {0, 1, 0}},
        {"convex hull from inside", ConvexMeshShape{cube}, {}, {0, 0, 0}, {0, -1, 0}, std::nullopt, {}},
    };
    for (const ShapeRayCase& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        ColliderDesc d;
        d.shape = c.shape;
        d.pose = c.pose;
        ColliderId id = w.CreateCollider(d);
        auto hit = w.Raycast(c.origin, c.direction);
        // Asserting that both sides agree first makes the later reads of hit and distance valid,
        // and the skip below covers rows where neither has a value.
        ASSERT_EQ(hit.has_value(), c.distance.has_value());
        if (!hit) continue;
        EXPECT_EQ(hit->collider, id);
        // Hulls carry a thin margin outside their points.
        float tolerance = std::holds_alternative<ConvexMeshShape>(c.shape) ? 0.02f : 1e-4f;
        EXPECT_NEAR(hit->distance, *c.distance, tolerance);
        // For unit vectors the dot product is 1 only when they point the same way; the tolerance
        // allows about 2.6 degrees.
        EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f);
        // Built from the reported distance, not the expected one, so point and distance must agree
        // closely even for hulls, where the distance itself has a looser tolerance.
        glm::vec3 expectedPoint = c.origin + glm::normalize(c.direction) * hit->distance;
        EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.0f, 1e-4f);
    }
}

TEST_F(PhysicsWorldTest, RaycastRespectsMaxDistanceAndSkipsTheColliderItStartsIn) {
    ColliderId a = StaticBox({0, 0, 0}, glm::vec3(1.0f));
    ColliderId b = StaticBox({0, 0, -5}, glm::vec3(1.0f));
    // The ray begins at the centre of the first box, so that box is passed over and the one behind
    // it is reported.
    auto fromInside = world.Raycast({0, 0, 0}, {0, 0, -1});
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->collider, b);
    // The box face is at z 1, 2 units from the origin of the ray: a limit of 1.5 falls short and
    // 2.5 reaches it.
    EXPECT_FALSE(world.Raycast({0, 0, 3}, {0, 0, -1}, 1.5f).has_value());
    auto reached = world.Raycast({0, 0, 3}, {0, 0, -1}, 2.5f);
    ASSERT_TRUE(reached.has_value());
    EXPECT_EQ(reached->collider, a);
}

TEST_F(PhysicsWorldTest, RaycastAllReportsEachColliderOnceNearestFirst) {
    // Created out of order; a body with two colliders on the ray counts twice, a mesh once.
    ColliderId far = StaticBox({0, 0, -20}, glm::vec3(1.0f));
    ColliderId near = StaticBox({0, 0, -4}, glm::vec3(1.0f));
    // The spheres end up centred at z -9 and -11 with radius 0.5, so the ray enters them at 8.5
    // and 10.5.
    BodyId body = Body(BodyType::Kinematic, {0, 0, -10});
    ColliderId front = Attach(body, SphereShape{0.5f}, {0, 0, 1});
    ColliderId back = Attach(body, SphereShape{0.5f}, {0, 0, -1});
    ColliderDesc wall;
    // Two triangles both crossing the ray at nearly the same spot.
    wall.shape = TriangleMeshShape{{{-1, -1, -15}, {1, -1, -15}, {0, 2, -15}, {-1, 1, -15.01f}, {1, 1, -15.01f}, {0, -2, -15.01f}},
                                   {0, 1, 2, 3, 4, 5}};
    ColliderId mesh = world.CreateCollider(wall);

    auto hits = world.RaycastAll({0, 0, 0}, {0, 0, -1});
    std::vector<ColliderId> order;
    for (const PhysicsHit& h : hits) order.push_back(h.collider);
    // Vector equality checks order and count together, so a second entry for the mesh would fail
    // here too.
    EXPECT_EQ(order, (std::vector<ColliderId>{near, front, back, mesh, far}));
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](const PhysicsHit& l, const PhysicsHit& r) { return l.distance < r.distance; }));
    EXPECT_EQ(hits[1].body, body);
    EXPECT_NEAR(hits[1].distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 10.5f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 15.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, TriangleMeshesAreHitFromBothSides) {
    ColliderDesc floor;
    floor.shape = TriangleMeshShape{{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2}};
    ColliderId id = world.CreateCollider(floor);
    for (float from : {5.0f, -5.0f}) {
        // Negating the start height aims the ray at the plane y = 0 from either side. The
        // direction has length 5, yet the distance is expected to be 5 and not 1.
        auto hit = world.Raycast({1, from, 1}, {0, -from, 0});
        ASSERT_TRUE(hit.has_value()) << from;
        EXPECT_EQ(hit->collider, id);
        EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    }
}

TEST_F(PhysicsWorldTest, SphereCastStopsTheSphereAtTheSurfaceAndSkipsWhatItStartsIn) {
    ColliderId start = StaticBox({0, 0, 0}, glm::vec3(0.3f));
    ColliderId wall = StaticBox({0, 0, -6}, glm::vec3(1.0f));
    // The sphere of radius 0.5 already overlaps the small box, which is therefore ignored. The
    // wall's face is at z -5, so the centre stops at -4.5 after travelling 4.5, while the hit
    // point lies on the face itself.
    auto hit = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, -1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, wall);
    EXPECT_NE(hit->collider, start);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-2f);
    EXPECT_NEAR(hit->point.z, -5.0f, 1e-2f);
    EXPECT_NEAR(hit->normal.z, 1.0f, 1e-2f);
    // At x 3 the sphere reaches in to x 2.5 and the wall ends at x 1, so the sweep passes beside
    // it.
    EXPECT_FALSE(world.SphereCast({3, 0, 0}, 0.5f, {0, 0, -1}).has_value());
}

// ---- overlaps ---------------------------------------------------------------

TEST_F(PhysicsWorldTest, OverlapSphereListsEachOverlappingColliderOnce) {
    BodyId body = Body(BodyType::Dynamic, {0, 0, 0}, false);
    ColliderId left = Attach(body, BoxShape{glm::vec3(0.5f)}, {-1, 0, 0});
    ColliderId right = Attach(body, BoxShape{glm::vec3(0.5f)}, {1, 0, 0});
    ColliderId zone = StaticBox({0, 0, 0}, glm::vec3(3.0f), 0, kDefaultLayer, true);
    ColliderId water = StaticBox({0, 2, 0}, glm::vec3(0.5f), 0, kWaterLayer);
    StaticBox({10, 0, 0}, glm::vec3(0.5f));

    // With default arguments triggers and the water layer are included. The comparison depends on
    // order, so results are expected in creation order; the two boxes of one body are listed
    // separately, and the box at x 10 is out of reach.
    std::vector<ColliderId> all = world.OverlapSphere({0, 0, 0}, 2.0f);
    EXPECT_EQ(all, (std::vector<ColliderId>{left, right, zone, water}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 0}, 2.0f, ~PhysicsWorld::Mask({kWaterLayer}), TriggerInteraction::Ignore),
              (std::vector<ColliderId>{left, right}));
    // The query covers x 1.3 to 2.3 and the right box ends at 1.5, so they overlap although the
    // query centre is outside the box.
    EXPECT_EQ(world.OverlapSphere({1.8f, 0, 0}, 0.5f, kAllLayers, TriggerInteraction::Ignore),
              (std::vector<ColliderId>{right}));
    // The query box lies wholly inside the left box, which must count as an overlap even though no
    // surfaces cross.
    EXPECT_EQ(world.OverlapBox({-1, 0, 0}, glm::vec3(0.2f), glm::quat(1, 0, 0, 0), kAllLayers,
                               TriggerInteraction::Ignore),
              (std::vector<ColliderId>{left}));
}

TEST_F(PhysicsWorldTest, DisabledCollidersAreOutOfEveryQuery) {
    ColliderId box = StaticBox({0, 0, -5}, glm::vec3(1.0f));
    // No Step runs between the switch and the queries, so disabling and enabling must take effect
    // at once and leave the id usable.
    world.SetEnabled(box, false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}).has_value());
    EXPECT_TRUE(world.OverlapSphere({0, 0, -5}, 1.0f).empty());
    world.SetEnabled(box, true);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, -1}).has_value());
}

TEST_F(PhysicsWorldTest, ScaleIsBakedIntoTheShape) {
    ColliderId box = StaticBox({0, 0, 0}, glm::vec3(0.5f));
    // Half extents of 0.5 scaled by 2, 4 and 1 give a box 2 wide and 4 high, with its top at y 2.
    // The bounds are checked loosely; the ray below pins the real surface.
    world.SetScale(box, {2, 4, 1});
    Bounds b = world.GetBounds(box);
    EXPECT_NEAR(b.max.x - b.min.x, 2.0f, 0.1f);
    EXPECT_NEAR(b.max.y - b.min.y, 4.0f, 0.1f);
    auto hit = world.Raycast({0, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f);
}

// ---- layers -----------------------------------------------------------------

TEST_F(PhysicsWorldTest, LayersHaveNamesAndACollisionMatrix) {
    EXPECT_EQ(world.LayerFromName("Ignore Raycast"), kIgnoreRaycastLayer);
    EXPECT_EQ(world.LayerFromName("Water"), kWaterLayer);
    // An unknown name gives -1, which callers must test before using it as a shift count.
    EXPECT_EQ(world.LayerFromName("Nope"), -1);
    world.SetLayerName(8, "Car");
    world.SetLayerName(9, "TruckBed");
    EXPECT_EQ(world.MaskFromNames({"Car", "Water"}), (1u << 8) | (1u << kWaterLayer));

    world.SetLayersCollide(8, 9, false);
    // The pair was set as 8, 9 and is read as 9, 8, so the matrix has to be symmetric.
    EXPECT_FALSE(world.LayersCollide(9, 8));
    // The bed's top is at y 0, and the car starts half a unit above it.
    StaticBox({0, -0.5f, 0}, {5, 0.5f, 5}, 0, 9);
    BodyId car = Body(BodyType::Dynamic, {0, 1, 0});
    ColliderDesc d;
    d.body = car;
    d.shape = BoxShape{glm::vec3(0.5f)};
    d.layer = 8;
    world.CreateCollider(d);
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_LT(world.GetPose(car).position.y, -1.0f);  // fell through the bed

    world.SetLayersCollide(8, 9, true);
    // The speed gathered in the first fall is cleared as well as the pose, so the second drop
    // starts from rest. It should end with the centre 0.5 above the bed, the car's half height.
    world.SetPose(car, Pose{{0, 1, 0}});
    world.ZeroVelocities(car);
    for (int i = 0; i < 60; ++i) world.Step(0.02f);
    EXPECT_NEAR(world.GetPose(car).position.y, 0.5f, 0.05f);
}

// ---- bodies -----------------------------------------------------------------

TEST_F(PhysicsWorldTest, ExplosionPushesOnlyDynamicBodiesInReachWithLinearFalloff) {
    BodyId dynamicNear = Body(BodyType::Dynamic, {5, 0, 0}, false);
    Attach(dynamicNear, SphereShape{0.5f});
    BodyId dynamicFar = Body(BodyType::Dynamic, {0, 0, 12}, false);
    Attach(dynamicFar, SphereShape{0.5f});
    BodyId kinematic = Body(BodyType::Kinematic, {-3, 0, 0});
    Attach(kinematic, SphereShape{0.5f});
    BodyId fixed = Body(BodyType::Static, {0, 0, -3});
    Attach(fixed, SphereShape{0.5f});

    // The return value counts the bodies pushed. The far sphere's surface is 11.5 m away, beyond
    // the radius of 10, and the kinematic and static bodies are in reach but do not count.
    EXPECT_EQ(world.AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse), 1);
    // The surface is 4.5 m away: 10 * (1 - 4.5 / 10) N·s on 1 kg.
    glm::vec3 v = world.GetVelocity(dynamicNear);
    EXPECT_NEAR(v.x, 5.5f, 1e-2f);
    EXPECT_NEAR(v.y, 0.0f, 1e-4f);
    EXPECT_EQ(world.GetVelocity(dynamicFar), glm::vec3(0.0f));
    // Ten steps are 0.2 s, which at 5.5 m/s carries the body about 1.1 m, past the 5.5 asked for
    // below.
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    EXPECT_GT(world.GetPose(dynamicNear).position.x, 5.5f);
    EXPECT_EQ(world.GetPose(kinematic).position, glm::vec3(-3, 0, 0));
    EXPECT_EQ(world.GetPose(fixed).position, glm::vec3(0, 0, -3));
    EXPECT_EQ(world.GetVelocity(kinematic), glm::vec3(0.0f));

    // Lowering the centre lifts the body.
    world.ZeroVelocities(dynamicNear);
    world.SetPose(dynamicNear, Pose{{5, 0, 0}});
    // Lowering the centre by 3 makes the line to the body rise 3 over a run of 5, a ratio of 0.6,
    // just above the 0.5 required. This overload acts on one body and returns whether it was
    // pushed.
    EXPECT_TRUE(world.AddExplosionForce(dynamicNear, 10.0f, {0, 0, 0}, 10.0f, 3.0f, ForceMode::Impulse));
    v = world.GetVelocity(dynamicNear);
    EXPECT_GT(v.y, 0.5f * v.x);
    EXPECT_GT(v.x, 0.0f);
}

TEST_F(PhysicsWorldTest, ForceModesScaleWithMassAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // 2 kg body, 4 units along x, one 0.5 s step for the continuous modes
    };
    // Impulse divides by mass, 4 / 2 = 2, and VelocityChange does not, giving 4. The continuous
    // modes also multiply by the step: Force gives 4 / 2 * 0.5 = 1 and Acceleration 4 * 0.5 = 2.
    const Case cases[] = {
        {ForceMode::Impulse, 2.0f},
        {ForceMode::VelocityChange, 4.0f},
        {ForceMode::Force, 1.0f},
        {ForceMode::Acceleration, 2.0f},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        BodyDesc d;
        d.mass = 2.0f;
        d.useGravity = false;
        d.angularDamping = 0.0f;
        BodyId body = w.CreateBody(d);
        ColliderDesc cd;
        cd.body = body;
        w.CreateCollider(cd);
        w.AddForce(body, {4, 0, 0}, c.mode);
        w.Step(0.5f);
        EXPECT_NEAR(w.GetVelocity(body).x, c.expectedSpeed, 1e-4f) << int(c.mode);
    }
}

TEST_F(PhysicsWorldTest, FrozenRotationIgnoresOffCentreHits) {
    BodyDesc d;
    d.useGravity = false;
    d.freezeRotation = glm::bvec3(true);
    BodyId frozen = world.CreateBody(d);
    Attach(frozen, BoxShape{});
    // The first vector is the impulse, the second the world point. Applied off centre it has a
    // torque of (5, -5, 0), which would spin a free body; here only the linear part may remain, 5
    // on 1 kg.
    world.AddForceAtPosition(frozen, {0, 0, 5}, {1, 1, 0}, ForceMode::Impulse);
    world.Step(0.02f);
    EXPECT_EQ(world.GetAngularVelocity(frozen), glm::vec3(0.0f));
    EXPECT_NEAR(world.GetVelocity(frozen).z, 5.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, MovePoseCarriesAKinematicBodyOnTheNextStepWithVelocity) {
    BodyId lift = Body(BodyType::Kinematic, {0, 0, 0});
    Attach(lift, BoxShape{{2, 0.1f, 2}});
    BodyId crate = Body(BodyType::Dynamic, {0, 0.6f, 0});
    Attach(crate, BoxShape{});
    // The crate settles first, and its measured height becomes the baseline, so a small contact
    // gap does not affect the final comparison.
    for (int i = 0; i < 20; ++i) world.Step(0.02f);
    float restY = world.GetPose(crate).position.y;

    world.MovePose(lift, Pose{{0, 0.02f, 0}});
    // MovePose only stores a target; the pose stays as it was until Step runs.
    EXPECT_EQ(world.GetPose(lift).position.y, 0.0f);
    world.Step(0.02f);
    EXPECT_NEAR(world.GetPose(lift).position.y, 0.02f, 1e-6f);
    // Moving 0.02 in a step of 0.02 s gives 1 m/s. That velocity is what lets contacts carry the
    // crate along.
    EXPECT_NEAR(world.GetVelocity(lift).y, 1.0f, 1e-3f);
    // Targets are absolute, so a new one is set before each step. Counting from 2 continues after
    // the first move, and 25 moves of 0.02 lift the platform 0.5 in total.
    for (int i = 2; i <= 25; ++i) {
        world.MovePose(lift, Pose{{0, 0.02f * float(i), 0}});
        world.Step(0.02f);
    }
    EXPECT_NEAR(world.GetPose(crate).position.y - restY, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, TriangleMeshesStayStatic) {
    LogCapture cap;
    BodyId moving = Body(BodyType::Dynamic, {0, 0, 0});
    EXPECT_FALSE(Attach(moving, TriangleMeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}}).IsValid());
    EXPECT_TRUE(cap.ContainsError("triangle mesh"));
    BodyId ground = Body(BodyType::Static, {0, 0, 0});
    // Asserted, because the type changes below mean something only if the body really holds a
    // mesh.
    ASSERT_TRUE(Attach(ground, TriangleMeshShape{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}}).IsValid());
    // Both ways of changing the type must leave the body static while the mesh is attached.
    world.SetKinematic(ground, true);
    world.SetBodyType(ground, BodyType::Dynamic);
    EXPECT_EQ(world.GetBodyType(ground), BodyType::Static);
}

TEST_F(PhysicsWorldTest, BadDescriptionsAreRefusedWithALog) {
    LogCapture cap;
    // One desc is reused, with a single defect at a time: the negative radius, index 3 in a mesh
    // with one vertex, and a hull of two points. The valid box is put back before the layer is
    // spoiled, so layer 40, which has no bit in a 32-bit mask, is the only reason for that
    // refusal.
    ColliderDesc d;
    d.shape = SphereShape{-1.0f};
    EXPECT_FALSE(world.CreateCollider(d).IsValid());
    d.shape = TriangleMeshShape{{{0, 0, 0}}, {0, 0, 3}};
    EXPECT_FALSE(world.CreateCollider(d).IsValid());
    d.shape = ConvexMeshShape{{{0, 0, 0}, {1, 0, 0}}};
    EXPECT_FALSE(world.CreateCollider(d).IsValid());
    d.shape = BoxShape{};
    d.layer = 40;
    EXPECT_FALSE(world.CreateCollider(d).IsValid());
    BodyDesc b;
    b.mass = 0.0f;
    EXPECT_FALSE(world.CreateBody(b).IsValid());
    // Five refusals with exactly one error each.
    EXPECT_EQ(cap.Count(LogLevel::Error), 5);
}

// ---- joints -----------------------------------------------------------------

TEST_F(PhysicsWorldTest, FixedJointKeepsTwoBodiesTogetherUnderGravity) {
    StaticBox({0, -0.5f, 0}, {10, 0.5f, 10});
    BodyId a = Body(BodyType::Dynamic, {0, 3, 0});
    Attach(a, BoxShape{glm::vec3(0.25f)});
    BodyId b = Body(BodyType::Dynamic, {1, 3, 0});
    Attach(b, BoxShape{glm::vec3(0.25f)});
    ASSERT_TRUE(world.CreateFixedJoint(a, b, {0.5f, 3, 0}).IsValid());
    // The upward impulse on one box alone sets the pair turning, so the joint is loaded by
    // rotation as well as by the landing.
    world.AddForceAtPosition(b, {0, 2, 0}, {1, 3, 0}, ForceMode::Impulse);
    for (int i = 0; i < 150; ++i) {
        world.Step(0.02f);
        // The offset is turned into the first body's frame, where it must stay (1, 0, 0) however
        // the pair tumbles. In world space it would change with every turn.
        glm::vec3 offset = glm::inverse(world.GetPose(a).rotation) * (world.GetPose(b).position - world.GetPose(a).position);
        ASSERT_NEAR(glm::length(offset - glm::vec3(1, 0, 0)), 0.0f, 0.015f) << "step " << i;
    }
    EXPECT_LT(world.GetPose(a).position.y, 1.0f);  // they fell together
}

TEST_F(PhysicsWorldTest, FixedJointToTheWorldHoldsABodyUp) {
    BodyId hanging = Body(BodyType::Dynamic, {0, 5, 0});
    Attach(hanging, BoxShape{});
    // An empty second body id ties the body to the world at the given anchor.
    JointId joint = world.CreateFixedJoint(hanging, {}, {0, 5.5f, 0});
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_NEAR(world.GetPose(hanging).position.y, 5.0f, 0.01f);
    world.DestroyJoint(joint);
    // The body has hung still for 2 s by now, and must still start to fall once the joint is gone.
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    EXPECT_LT(world.GetPose(hanging).position.y, 3.0f);
}

// ---- ids --------------------------------------------------------------------

TEST_F(PhysicsWorldTest, DestroyedIdsReadAsGoneAndCallsOnThemAreLoggedNoOps) {
    BodyId body = Body(BodyType::Dynamic, {0, 0, 0});
    ColliderId collider = Attach(body, BoxShape{});
    BodyId other = Body(BodyType::Dynamic, {3, 0, 0});
    Attach(other, BoxShape{});
    JointId joint = world.CreateFixedJoint(body, other, {1.5f, 0, 0});
    // Destroying a body takes its collider and joint with it, but the body at the joint's other
    // end survives.
    world.DestroyBody(body);
    EXPECT_FALSE(world.Exists(body));
    EXPECT_FALSE(world.Exists(collider));
    EXPECT_FALSE(world.Exists(joint));
    EXPECT_TRUE(world.Exists(other));

    // Created after the teardown, so only the calls on dead ids below are counted.
    LogCapture cap;
    world.SetPose(body, Pose{{1, 2, 3}});
    world.AddForce(body, {1, 0, 0});
    world.SetLayer(collider, 3);
    world.DestroyCollider(collider);
    world.DestroyJoint(joint);
    world.DestroyBody(body);
    // Reads on dead ids return defaults: a zero position, user data 0 and an invalid body id.
    EXPECT_EQ(world.GetPose(body).position, glm::vec3(0.0f));
    EXPECT_EQ(world.GetUserData(collider), 0u);
    EXPECT_FALSE(world.GetBody(collider).IsValid());
    ColliderDesc onDead;
    onDead.body = body;
    EXPECT_EQ(world.CreateCollider(onDead), ColliderId{});
    // One error for each of the ten calls above: six changes, three reads and the refused
    // collider.
    EXPECT_EQ(cap.Count(LogLevel::Error), 10);
    EXPECT_TRUE(cap.ContainsError("missing body"));

    // The slot is reused under a new generation; the old id stays dead.
    BodyId reused = Body(BodyType::Dynamic, {0, 0, 0});
    // Same index but unequal ids, so the generation is what keeps an old handle from reaching the
    // new body.
    EXPECT_EQ(reused.index, body.index);
    EXPECT_NE(reused, body);
    EXPECT_FALSE(world.Exists(body));
    EXPECT_FALSE(world.Exists(BodyId{}));
    world.Step(0.02f);
}

// ---- determinism ------------------------------------------------------------

std::vector<glm::vec3> RunPile() {
    PhysicsWorld w;
    ColliderDesc floor;
    floor.shape = BoxShape{{20, 0.5f, 20}};
    floor.pose.position = {0, -0.5f, 0};
    w.CreateCollider(floor);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 30; ++i) {
        BodyDesc d;
        // Bodies start 1.1 apart in height with a small sideways stagger: body 5 is at (0.6, 6.5,
        // 0.2). With the growing tilt and alternating shapes the pile collapses through many
        // contacts, where any difference in solving order would spread.
        d.pose.position = {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)};
        d.pose.rotation = glm::angleAxis(0.1f * float(i), glm::normalize(glm::vec3(1, 2, 3)));
        BodyId b = w.CreateBody(d);
        ColliderDesc c;
        c.body = b;
        if (i % 2) c.shape = SphereShape{0.4f};
        else c.shape = BoxShape{glm::vec3(0.4f)};
        w.CreateCollider(c);
        bodies.push_back(b);
    }
    // Applied before the first step, so it reaches only bodies that start within its radius of 8.
    w.AddExplosionForce(30.0f, {0, 0, 0}, 8.0f, 1.0f, ForceMode::Impulse);
    for (int i = 0; i < 200; ++i) w.Step(0.02f);
    std::vector<glm::vec3> out;
    // Positions are gathered in creation order, so equal indices in two runs mean the same body.
    for (BodyId b : bodies) out.push_back(w.GetPose(b).position);
    return out;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsEndIdentically) {
    std::vector<glm::vec3> first = RunPile();
    std::vector<glm::vec3> second = RunPile();
    // Asserted so that the loop cannot index past the end of the second run.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, without a tolerance: the smallest drift between the runs is a failure.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

}  // namespace
}  // namespace engine
