// Rays, sphere casts, overlaps and layers through the static Physics API and
// the collider components.
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/component_types.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/ray.hpp"
#include "engine/testing/physics_test_fixture.hpp"

namespace engine {
namespace {

using physics_test::PhysicsFixture;

class PhysicsQueriesTest : public PhysicsFixture {
protected:
    /// A camera at `eye` looking at `target`, with a ray through the middle of the screen.
    static Ray ScreenCentreRay(glm::vec3 eye, glm::vec3 target) {
        glm::mat4 view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
        glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
        // Pixel (960, 540) is the exact middle of a 1920 by 1080 screen, so the field of view has
        // no effect on the ray's direction.
        return ScreenPointToRay(view, proj, glm::vec2(1920 / 2, 1080 / 2), glm::vec2(1920, 1080));
    }
};

// The boxes stand on one line at z = 3, 5 and 9 and the ray stays the same, so each case's mask
// and trigger choice alone decide which box is hit first.
TEST_F(PhysicsQueriesTest, ScreenCentreRayPicksTheNearerBoxAndHonoursMasksAndTriggers) {
    const int kCar = 7, kZone = 8;
    GameObject* near = Box("Near", {0, 1, 5}, {1, 1, 1});
    GameObject* far = Box("Far", {0, 1, 9}, {1, 1, 1});
    GameObject* zone = Box("Zone", {0, 1, 3}, {1, 1, 1}, false, true);
    far->SetLayer(kCar);
    zone->SetLayer(kZone);
    near->SetLayer(kIgnoreRaycastLayer);
    Steps(1);  // layer changes reach the world at the step
    const Ray ray = ScreenCentreRay({0, 1, 0}, {0, 1, 1});
    // The distances below are plain differences in z, which holds only while the ray runs along
    // +Z.
    ASSERT_NEAR(ray.direction.z, 1.0f, 1e-4f);

    struct Case {
        const char* what;
        int mask;
        QueryTriggerInteraction triggers;
        bool globalTriggers;
        const char* expected;  // null: no hit
        float face;            // z of the face hit
    };
    const Case cases[] = {
        {"default mask skips Ignore Raycast, hits the trigger", Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal, true, "Zone", 2.5f},
        {"ignoring triggers reaches the far box", Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true,
         "Far", 8.5f},
        {"global setting off skips triggers", Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false,
         "Far", 8.5f},
        {"asking for triggers overrides the global setting", Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Collide, false, "Zone", 2.5f},
        {"all layers: the near box", Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "Near", 4.5f},
        {"only the car layer", 1 << kCar, QueryTriggerInteraction::UseGlobal, true, "Far", 8.5f},
        {"a layer nothing is on", 1 << 20, QueryTriggerInteraction::UseGlobal, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is static and outlasts a case, so each case sets it afresh instead of
        // inheriting the last one's.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        bool any = Physics::Raycast(ray, hit, 100.0f, c.mask, c.triggers);
        ASSERT_EQ(any, c.expected != nullptr);
        if (!any) continue;
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->GetGameObject().Name(), c.expected);
        // The ray starts on the near plane, 0.3 m in front of the eye.
        EXPECT_NEAR(hit.distance, c.face - ray.origin.z, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.z, c.face, 1e-3f);
    }
    Physics::SetQueriesHitTriggers(true);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(ray, hit, 2.0f)) << "the zone starts 2.2 m along the ray";
}

// A collider on a child reports itself as the collider, while rigidbody, transform and gameObject
// name the ancestor that carries the body.
TEST_F(PhysicsQueriesTest, HitNamesTheBodyAndItsObjectForAChildCollider) {
    GameObject* car = w.CreateObject("Car");
    car->GetTransform().SetPosition({0, 0, 10});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* door = Box("Door", {0, 0, 8}, {2, 2, 0.2f});
    // Parented after it was placed: the expected 7.9 (8 minus half of 0.2) holds only if the door
    // keeps its world position under the car.
    door->GetTransform().SetParent(&car->GetTransform());
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Door");
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_EQ(&hit.rigidbody->GetGameObject(), car);
    EXPECT_EQ(hit.transform.Get(), &car->GetTransform());
    EXPECT_EQ(hit.gameObject.Get(), car);
    EXPECT_NEAR(hit.distance, 7.9f, 1e-3f);
    // Handles, not pointers: a hit kept past the object's end reads as none.
    w.Destroy(car);
    Steps(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(hit.rigidbody);
}

// No step runs before these queries: newly made boxes are visible to them at once. "Off" covers x
// from 2.5 to 3.5, so a ray along x = 0 must report two hits, nearest first.
TEST_F(PhysicsQueriesTest, RaycastAllAndSphereCastSeeEveryColliderInOrder) {
    Box("A", {0, 0, 4}, {1, 1, 1});
    Box("B", {0, 0, 8}, {1, 1, 1});
    Box("Off", {3, 0, 6}, {1, 1, 1});
    std::vector<RaycastHit> hits = Physics::RaycastAll(glm::vec3(0), glm::vec3(0, 0, 1));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->GetGameObject().Name(), "A");
    EXPECT_EQ(hits[1].collider->GetGameObject().Name(), "B");

    RaycastHit hit;
    // A ball 2 m wide moving along x = 1.2 grazes A and passes beside "Off" (its face at x = 2.5).
    ASSERT_TRUE(Physics::SphereCast(glm::vec3(1.2f, 0, 0), 1.0f, glm::vec3(0, 0, 1), hit, 20.0f));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "A");
    EXPECT_FALSE(Physics::SphereCast(Ray{glm::vec3(10, 0, 0), glm::vec3(0, 0, 1)}, 1.0f, 20.0f));
    // A's near face is at z = 3.5: a segment to 4 crosses it, one to 3 ends half a metre short.
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 3}));
}

// Everything but "Far" reaches within 2 m of the origin. With triggers that makes four colliders:
// crate, handle, zone and bot; ignoring triggers drops the zone and leaves three.
TEST_F(PhysicsQueriesTest, OverlapSphereCountsCollidersByMaskAndTriggers) {
    GameObject* crate = Box("Crate", {1, 0, 0}, {1, 1, 1}, true);
    Box("Handle", {1, 0.8f, 0}, {0.2f, 0.2f, 0.2f})->GetTransform().SetParent(&crate->GetTransform());
    Box("Zone", {-1, 0, 0}, {1, 1, 1}, false, true);
    Ball("Bot", {0, 0, 1}, 0.3f)->SetLayer(10);
    Box("Far", {10, 0, 0}, {1, 1, 1});
    Steps(1);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        std::size_t count;
    };
    const Case cases[] = {
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, 4},  // the crate's two colliders count apart
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, 3},
        {1 << 10, QueryTriggerInteraction::UseGlobal, 1},
        {1 << 11, QueryTriggerInteraction::UseGlobal, 0},
    };
    for (const Case& c : cases) {
        std::vector<Collider*> found = Physics::OverlapSphere(glm::vec3(0), 2.0f, c.mask, c.triggers);
        EXPECT_EQ(found.size(), c.count) << "mask " << c.mask;
    }
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({5, 5, 5}, 0.5f));
    EXPECT_EQ(Physics::OverlapBox({10, 0, 0}, glm::vec3(0.2f)).size(), 1u);
}

// Moving a transform does not by itself move the shape in the physics world. The test covers three
// ways the change gets there: an explicit sync, automatic syncing by the query, and the step.
TEST_F(PhysicsQueriesTest, TransformsMovedByCodeReachQueriesAtTheStepOrWhenSynced) {
    GameObject* box = Box("Box", {0, 0, 5}, {1, 1, 1});
    // Made this frame: queries see it at once.
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    box->GetTransform().SetPosition({0, 10, 5});
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1))) << "not synced yet";
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    // The world still has the box at y = 10 here, so the hit below can only come from the query
    // syncing first.
    box->GetTransform().SetPosition({0, 0, 5});
    Physics::SetAutoSyncTransforms(true);
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    // Scale reaches the shape: a box scaled to 4 m deep starts 2 m before its centre.
    Physics::SetAutoSyncTransforms(false);
    // With automatic syncing off again, only the step can carry the scale over.
    box->GetTransform().SetLocalScale({1, 1, 4});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

// Unlike transform moves, changes made through the collider, or by switching it or its object off,
// reach queries with no step or sync in between.
TEST_F(PhysicsQueriesTest, ChangingAShapeOrDisablingTheColliderReachesTheWorld) {
    GameObject* go = Box("Box", {0, 0, 5}, {1, 1, 1});
    auto* box = go->GetComponent<BoxCollider>();
    RaycastHit hit;
    box->SetSize({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The local offset moves the shape's centre to z = 6, so the near face goes from 5 - 2 = 3 to
    // 6 - 2 = 4; the size set before must survive.
    box->SetCenter({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
    // The collider itself stays enabled here; its inactive object alone must take it out of the
    // queries.
    go->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1)));
}

// ClosestPoint is checked before any sync and bounds after one: the turned box's corner must come
// from the current transform, while bounds wait for the world.
TEST_F(PhysicsQueriesTest, ShapesAnswerClosestPointAndBounds) {
    GameObject* capsuleGo = w.CreateObject("Capsule");
    capsuleGo->GetTransform().SetPosition({0, 0, 0});
    auto* capsule = capsuleGo->AddComponent<CapsuleCollider>();  // radius 0.5, height 2, along Y
    GameObject* boxGo = Box("Box", {5, 0, 0}, {2, 2, 2});
    boxGo->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    GameObject* ballGo = Ball("Ball", {0, 0, 5}, 1.0f, false);
    ballGo->GetTransform().SetLocalScale(glm::vec3(2));

    struct Case {
        Collider* collider;
        glm::vec3 query, expected;
    };
    // A 2 m square turned by 45 degrees reaches half its diagonal along X, sqrt(2) or about 1.414,
    // instead of 1.
    const float d = std::sqrt(2.0f);
    // The capsule's height of 2 includes its caps, so its top is at y = 1. A point inside a shape
    // comes back unchanged. The scaled ball has radius 2 around z = 5, so from z = 10 the nearest
    // point is z = 7.
    const Case cases[] = {
        {capsule, {3, 0, 0}, {0.5f, 0, 0}},
        {capsule, {0, 5, 0}, {0, 1, 0}},
        {capsule, {0, 0.2f, 0.1f}, {0, 0.2f, 0.1f}},  // inside
        {boxGo->GetComponent<Collider>(), {5 + 3, 0, 0}, {5 + d, 0, 0}},  // a corner of the turned box
        {ballGo->GetComponent<Collider>(), {0, 0, 10}, {0, 0, 7}},         // radius 1 scaled by 2
    };
    for (const Case& c : cases) {
        glm::vec3 p = c.collider->ClosestPoint(c.query);
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-3f) << c.collider->Name();
    }
    Physics::SyncTransforms();  // bounds are the world's, which sees the turn at the next sync
    Bounds b = boxGo->GetComponent<Collider>()->GetBounds();
    EXPECT_NEAR(b.Extents().x, d, 0.06f);
    EXPECT_NEAR(b.Center().x, 5.0f, 1e-4f);
}

// Covers where a mesh collider's shape can come from: a mesh file, a primitive, the name held by a
// filter on the same object, and a name that can't be found.
TEST_F(PhysicsQueriesTest, MeshCollidersFromVerticesNamesAndPrimitives) {
    // All four corners have y = 0, so this mesh is a flat 4 by 4 square; the name "ramp" finds it
    // under meshes/ with .json added.
    hw.AddFile("meshes/ramp.json",
               R"({"vertices": [0,0,0, 4,0,0, 0,0,4, 4,0,4], "triangles": [0,2,1, 1,2,3]})");
    GameObject* ramp = w.CreateObject("Ramp");
    ramp->GetTransform().SetPosition({0, 1, 0});
    ramp->AddComponent<MeshCollider>()->SetMeshName("ramp");
    GameObject* cube = w.CreateObject("Cube");
    cube->GetTransform().SetPosition({10, 0, 0});
    auto* cubeMesh = cube->AddComponent<MeshCollider>();
    cubeMesh->SetConvex(true);
    cubeMesh->SetMeshName("Cube");
    cube->AddComponent<Rigidbody>()->SetIsKinematic(true);

    RaycastHit hit;
    // The point x = 2, z = 2 is on the diagonal the two triangles share, so the ray must not slip
    // between them. The object's own height of 1 gives the hit height.
    ASSERT_TRUE(Physics::Raycast(glm::vec3(2, 5, 2), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ramp");
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(10, 5, 0), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Cube");
    EXPECT_NEAR(hit.point.y, 0.5f, 0.02f);

    // Named by a MeshFilter beside it (read through the filter's scene fields).
    struct FakeFilter : Component {
        std::string mesh = "ramp";
        static void Describe(TypeBuilder<FakeFilter>& t) { t.Field("mesh", &FakeFilter::mesh); }
    };
    // Registered under the name MeshFilter, this local struct is what the collider finds when no
    // mesh name was set on the collider itself.
    ComponentTypes::Register<FakeFilter>("MeshFilter");
    GameObject* shelf = w.CreateObject("Shelf");
    shelf->GetTransform().SetPosition({20, 2, 0});
    shelf->AddComponent<FakeFilter>();
    shelf->AddComponent<MeshCollider>();
    ASSERT_TRUE(Physics::Raycast(glm::vec3(22, 5, 2), glm::vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Shelf");
    // Not convex but on a moving body: its hull, with a warning.
    GameObject* crate = w.CreateObject("Crate");
    crate->GetTransform().SetPosition({30, 0, 0});
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    crate->AddComponent<MeshCollider>()->SetMeshName("Cube");
    EXPECT_TRUE(cap.ContainsWarning("not convex"));
    EXPECT_TRUE(Physics::Raycast(glm::vec3(30, 5, 0), glm::vec3(0, -1, 0)));

    GameObject* bad = w.CreateObject("Bad");
    bad->AddComponent<MeshCollider>()->SetMeshName("no_such_mesh");
    EXPECT_TRUE(cap.ContainsError("no_such_mesh"));
    // A collider without a usable mesh stays on its object but has no valid id in the physics
    // world.
    EXPECT_FALSE(bad->GetComponent<MeshCollider>()->Id().IsValid());
}

TEST_F(PhysicsQueriesTest, LayerNamesComeFromTheLayersFile) {
    // Layer names are read once, when the world's PhysicsSystem is built, so the file must exist
    // before the first layer lookup. A name's place in the list is its layer number: "Car" is at
    // index 7.
    hw.AddFile("resources/Layers.json", R"(["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
                                           "Player", "Car"])");
    EXPECT_EQ(LayerMask::NameToLayer(w, "Car"), 7);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 6);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask("Player", "Car"), (1 << 6) | (1 << 7));
    // An unknown name adds no bit and logs an error; the names that are found still count, leaving
    // 64.
    EXPECT_EQ(LayerMask::GetMask("Player", "Nope"), 1 << 6);
    EXPECT_TRUE(cap.ContainsError("Nope"));
}

// "Car" is at index 1 in the file, so -1 shows that the file's names were not used; the nesting is
// checked on the text before any parsing.
TEST_F(PhysicsQueriesTest, ALayersFileNestedPastASaneDepthIsRefusedAndTheDefaultsKept) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    hw.AddFile("resources/Layers.json", R"(["Default", "Car", )" + deep + "]");
    EXPECT_EQ(LayerMask::NameToLayer(w, "Car"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_TRUE(cap.ContainsError("resources/Layers.json is nested deeper than 256 levels"));
}

// Uses the game's own content instead of files added by the test, so renaming or dropping one of
// these layers there fails here.
TEST(PhysicsLayersTest, TheGameNamesItsLayersInItsContent) {
    testing::HeadlessWorld game(testing::HeadlessOptions{.realContent = true});
    for (const char* name : {"Default", "Ignore Raycast", "Player", "Car", "Interactable", "ElevatorLayer"})
        EXPECT_GE(LayerMask::NameToLayer(game.GetWorld(), name), 0) << name;
    // The engine's constant and the game's list must agree on this number, or default raycasts
    // would skip the wrong layer.
    EXPECT_EQ(LayerMask::NameToLayer(game.GetWorld(), "Ignore Raycast"), kIgnoreRaycastLayer);
}

// The wall's centre is at 6 - 1 = 5 and it is 1 m deep, so its face is at 4.5. The trigger sphere
// at z = 3 is in front: the first cast passes it by ignoring triggers, the second must stop at it.
TEST_F(PhysicsQueriesTest, SceneFilesBuildCollidersWithTheirFieldsAndMasks) {
    w.LoadSceneFromText(R"({"objects": [
        {"id": 1, "name": "Wall", "position": {"x": 0, "y": 0, "z": 6}, "layer": 9, "components": [
          {"type": "BoxCollider", "fields": {"size": {"x": 4, "y": 4, "z": 1}, "center": {"x": 0, "y": 0, "z": -1}}}]},
        {"id": 2, "name": "Pickup", "position": {"x": 0, "y": 0, "z": 3}, "components": [
          {"type": "SphereCollider", "fields": {"radius": 0.25, "isTrigger": true}},
          {"type": "Rigidbody", "fields": {"isKinematic": true, "mass": 2.5}}]}
      ]})",
                        "Garage");
    Rigidbody* pickup = w.Find("Pickup")->GetComponent<Rigidbody>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->IsKinematic());
    EXPECT_FLOAT_EQ(pickup->Mass(), 2.5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit, 100.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(glm::vec3(0), glm::vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody.Get(), pickup);

    // Masks in data: a number, or layer names.
    struct Holder {
        LayerMask mask;
        static void Describe(TypeBuilder<Holder>& t) { t.Field("mask", &Holder::mask); }
    };
    struct MaskCase {
        const char* text;
        int value;
    };
    // 4294967295 has all 32 bits set and is too big for a signed int, yet must read as every
    // layer. The two names stand for layers 0 and 4: 1 + 16 = 17.
    const MaskCase masks[] = {
        {R"({"mask": 512})", 512},
        {R"({"mask": 4294967295})", Physics::AllLayers},
        {R"({"mask": {"value": 3}})", 3},
        {R"({"mask": ["Default", "Water"]})", 1 | (1 << 4)},
    };
    for (const MaskCase& c : masks) {
        Holder h;
        ReadContext ctx;
        ASSERT_TRUE(DescribeType<Holder>().Read(&h, Json::parse(c.text), ctx)) << c.text;
        EXPECT_EQ(h.mask.value, c.value) << c.text;
        WriteContext out;
        // Whichever form the mask was read from, it is saved as a plain number.
        EXPECT_EQ(DescribeType<Holder>().Write(&h, out)["mask"], Json(c.value));
    }
}

}  // namespace
}  // namespace engine
