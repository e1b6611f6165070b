/*
 * Checks that canvases seen through a camera are hit where they are drawn. The fixture switches
 * the shared overlay canvas off, and each test builds its own canvas with a button that counts
 * clicks. A frame is run so that the new layout applies, then projected points are compared with
 * raycasts and scripted clicks.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {
namespace {

using testing::UiTest;

class CameraCanvasTest : public UiTest {
protected:
    CameraCanvasTest() {
        camera = world.CreateObject("Camera")->AddComponent<Camera>();
        canvas->GetGameObject().SetActive(false);  // only the canvas under test
    }
    Canvas* CameraCanvas(RenderMode mode) {
        Canvas* c = MakeCanvas("World UI", 0);
        c->SetWorldCamera(camera);
        c->SetRenderMode(mode);
        return c;
    }
    // The listener keeps the pointer, so the counter must outlive every click on the button.
    Button* ButtonAt(Canvas* c, glm::vec2 pos, glm::vec2 size, int* clicks) {
        Image* img = Box("Button", pos, size, &c->GetTransform());
        auto* b = img->GetGameObject().AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    Camera* camera = nullptr;
};

TEST_F(CameraCanvasTest, AWorldSpaceCanvasIsHitThroughItsCamerasRays) {
    Canvas* c = CameraCanvas(RenderMode::WorldSpace);
    RectTransform& rt = c->GetRectTransform();
    rt.SetSizeDelta({400, 200});
    rt.SetPosition({0, 0, 10});
    // At 0.01 the 400x200 rect is 4x2 world units, and the button centred at x = 100 sits at world
    // x = 1, the point projected below.
    rt.SetLocalScale(glm::vec3(0.01f));
    int clicks = 0;
    Button* b = ButtonAt(c, {100, 0}, {100, 100}, &clicks);
    Frame();

    const glm::vec2 onButton(camera->WorldToScreenPoint({1.f, 0.f, 10.f}));
    PointerEventData data(eventSystem);
    data.position = onButton;
    std::vector<RaycastResult> hits;
    eventSystem->RaycastAll(data, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].distance, glm::length(glm::vec3(1, 0, 10) - camera->ScreenPointToRay(onButton).origin), 1e-2f);
    Click(onButton);
    EXPECT_EQ(clicks, 1);

    // Turned away from the camera, it is not hit.
    b->GetTransform().SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
    // The list still holds the earlier hit, so the check below also relies on RaycastAll emptying
    // it first.
    eventSystem->RaycastAll(data, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(CameraCanvasTest, ACameraCanvasCoversTheCamerasView) {
    Canvas* c = CameraCanvas(RenderMode::ScreenSpaceCamera);
    c->SetPlaneDistance(5);
    int clicks = 0;
    Button* b = ButtonAt(c, {0, 0}, {100, 100}, &clicks);
    auto& rt = static_cast<RectTransform&>(b->GetTransform());
    // Anchors and pivot in the bottom-left corner pin the button to the corner of the view, so it
    // should cover screen pixels 0 to 100 both ways.
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({0, 0});
    Frame();

    const auto corners = rt.GetWorldCorners();
    const glm::vec3 bottomLeft = camera->WorldToScreenPoint(corners[0]);
    const glm::vec3 topRight = camera->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(bottomLeft.x, 0.f, 0.05f);
    EXPECT_NEAR(bottomLeft.y, 0.f, 0.05f);
    // The z of a screen point is its depth from the camera, here the plane distance.
    EXPECT_NEAR(bottomLeft.z, 5.f, 1e-3f);
    EXPECT_NEAR(topRight.x, 100.f, 0.05f);
    EXPECT_NEAR(topRight.y, 100.f, 0.05f);

    glm::vec2 local;
    // Local points are measured from the pivot, which is the screen corner here, so screen and
    // local coordinates agree.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {50, 25}, camera, local));
    EXPECT_NEAR(local.x, 50.f, 0.05f);
    EXPECT_NEAR(local.y, 25.f, 0.05f);
    Click({50, 50});
    EXPECT_EQ(clicks, 1);
    // x = 150 lies past the button's right edge at 100, so the count stays at 1.
    Click({150, 50});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine
