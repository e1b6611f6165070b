/*
 * Checks how a camera is chosen, how it maps between world and pixels, and how it sizes its
 * output. Most tests share a fixture that builds a headless world with an 800x600 screen, so the
 * screen centre is pixel (400, 300). Expected values come from simple geometry or from a second
 * route through the camera, such as a ray or the view and projection matrices, so the separate
 * conversions must agree with each other.
 */
#include "engine/render/camera.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

// Compares per component, so eps bounds the error on each axis and not the distance between the
// points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// w refers into hw, so hw has to stay declared first. The screen size is set before any camera is
// made.
class CameraTest : public ::testing::Test {
protected:
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    void SetUp() override {
        w.Input().SetScreenSize({800, 600});
        w.Frame(0.01);
    }
    Camera* Make(const char* name, const glm::vec3& pos = glm::vec3(0), const glm::vec3& euler = glm::vec3(0)) {
        GameObject* go = w.CreateObject(name);
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    // Made first but switched off, so it would win on creation order alone. The later checks rely
    // on it being off until it is enabled again.
    Camera* disabled = Make("disabled");
    disabled->GetGameObject().SetTag("MainCamera");
    disabled->SetEnabled(false);
    Make("untagged");
    Camera* inactive = Make("inactive");
    inactive->GetGameObject().SetTag("MainCamera");
    // The component stays enabled here; only its object is inactive, and that must be enough to
    // leave it out of both lookups.
    inactive->GetGameObject().SetActive(false);
    Camera* main = Make("main");
    main->GetGameObject().SetTag("MainCamera");

    EXPECT_EQ(Camera::Main(w), main);
    EXPECT_EQ(Camera::AllCameras(w).size(), 2u);  // untagged and main

    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(w), nullptr);
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::Main(w), disabled);
    w.Destroy(&disabled->GetGameObject());
    // The lookup is checked after a frame has run, so the test doesn't demand that the camera
    // vanish inside Destroy itself.
    w.Frame(0.01);
    EXPECT_EQ(Camera::Main(w), nullptr);
}

TEST_F(CameraTest, AxesConventionPutsPlusXRightAndPlusYUp) {
    Camera* cam = Make("cam");
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 400.f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 400.f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 300.f);
    // Turning right (yaw +90) makes +X the view direction.
    cam->GetTransform().SetEulerAngles({0, 90, 0});
    // After the yaw, the point 10 units along +X lies straight ahead, so it lands on the centre
    // pixel with depth 10.
    ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {400, 300, 10}, 1e-3f, "after a turn");
}

TEST_F(CameraTest, ScreenCentreRayRunsAlongForwardFromTheNearPlane) {
    Camera* cam = Make("cam", {3, 2, -5}, {20, 35, 0});
    // The centre ray is the same in both modes: it leaves the near plane along forward. The
    // default near distance puts its origin 0.3 units ahead of (3, 2, -5).
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Ray r = cam->ScreenPointToRay({400, 300});
        const glm::vec3 fwd = cam->GetTransform().Forward();
        ExpectNear(r.direction, fwd, 1e-5f, ortho ? "ortho direction" : "perspective direction");
        ExpectNear(r.origin, glm::vec3(3, 2, -5) + fwd * cam->nearClipPlane, 1e-4f, "origin");
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheViewSize) {
    Camera* cam = Make("cam", {0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 3;  // half height 3 over 600 px, aspect 4:3
    const Ray left = cam->ScreenPointToRay({0, 300});
    const Ray right = cam->ScreenPointToRay({800, 300});
    const Ray top = cam->ScreenPointToRay({400, 600});
    ExpectNear(left.direction, {0, 0, 1}, 1e-6f, "left");
    ExpectNear(top.direction, {0, 0, 1}, 1e-6f, "top");
    // Half height 3 gives a view 6 units high and 6 * 800 / 600 = 8 wide, so rays through the two
    // side edges start 8 units apart.
    EXPECT_NEAR(right.origin.x - left.origin.x, 2 * 3 * (800.f / 600.f), 1e-4f);
    EXPECT_NEAR(top.origin.y, 3.f, 1e-4f);
}

// One camera setup for the round trip test; rect is x, y, width, height as fractions of the
// screen.
struct ProjectionCase {
    const char* name;
    bool ortho;
    glm::vec3 pos;
    glm::vec3 euler;
    glm::vec4 rect;
    float fov;
};

TEST_F(CameraTest, ScreenRoundTripsMatchRaysAndTheProjectionMatrix) {
    const ProjectionCase cases[] = {
        {"perspective", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}, 60},
        {"turned", false, {4, 1, -3}, {15, -70, 10}, {0, 0, 1, 1}, 45},
        {"viewport", false, {0, 5, 0}, {30, 0, 0}, {0.5f, 0.25f, 0.5f, 0.5f}, 90},
        {"orthographic", true, {-2, 3, 1}, {10, 20, 0}, {0, 0, 1, 1}, 60},
        {"ortho viewport", true, {0, 0, -4}, {0, 180, 0}, {0.1f, 0.1f, 0.3f, 0.8f}, 60},
    };
    // Depths of 4 to 50 lie between the default near and far planes, which the depth check below
    // needs. Points may fall outside the picture: at distance 4 a 60 degree 4:3 view is about 3.08
    // wide to each side, so x = 6 is off screen, yet the conversions must still hold.
    const glm::vec3 points[] = {{0.5f, 0.2f, 8}, {-3, 2, 20}, {6, -1, 4}, {1, 1, 50}};
    for (const auto& c : cases) {
        Camera* cam = Make(c.name, c.pos, c.euler);
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        cam->fieldOfView = c.fov;
        const glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
        for (glm::vec3 local : points) {
            // Points in front of the camera, in its own frame.
            const glm::vec3 p = cam->GetTransform().TransformPoint(local);
            // s.z keeps the distance along forward, which is what lets ScreenToWorldPoint find p
            // again from a pixel.
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(s.z, local.z, 1e-3f) << c.name;
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f, c.name);

            const Ray r = cam->ScreenPointToRay(glm::vec2(s));
            // Projects p onto the ray. This gives a distance only if the direction has unit
            // length, and getting p back shows that the ray passes through it.
            const float along = glm::dot(p - r.origin, r.direction);
            ExpectNear(r.GetPoint(along), p, 2e-3f, c.name);

            const glm::vec4 clip = vp * glm::vec4(p, 1.f);
            const glm::vec3 v = cam->WorldToViewportPoint(p);
            // Viewport 0..1 maps to clip -1..1 after the divide by w: 0.5 becomes 0 and 1 stays 1.
            EXPECT_NEAR(clip.x / clip.w, v.x * 2 - 1, 1e-4f) << c.name;
            EXPECT_NEAR(clip.y / clip.w, v.y * 2 - 1, 1e-4f) << c.name;
            EXPECT_LT(std::abs(clip.z / clip.w), 1.f) << c.name << ": inside the depth range";
        }
        w.Destroy(&cam->GetGameObject());
    }
}

TEST_F(CameraTest, TargetTextureSetsThePixelSize) {
    Camera* cam = Make("cam");
    EXPECT_EQ(cam->PixelWidth(), 800);
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->PixelWidth(), 256);
    EXPECT_EQ(cam->PixelHeight(), 128);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 1e-3f, "centre of the target");
}

// Uses its own world instead of the fixture, whose SetUp would supply a screen size and hide the
// fallback.
TEST(CameraHeadless, UnknownScreenSizeFallsBackToTheDefault) {
    testing::HeadlessWorld hw;
    Camera* cam = hw->CreateObject("cam")->AddComponent<Camera>();
    EXPECT_EQ(cam->PixelWidth(), Camera::kDefaultScreenSize.x);
    EXPECT_EQ(cam->PixelHeight(), Camera::kDefaultScreenSize.y);
}

}  // namespace
}  // namespace engine
