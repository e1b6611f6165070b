/*
 * Checks the icon service in a headless world: its creation, camera framing, direct and queued
 * captures, failure paths and the material switch. Nothing is really drawn here, so the captures
 * are judged by size, transparency and arrival time, while framing is checked through the camera's
 * numbers. Tests that need the service fetch it through Instance, which loads the template from
 * the real content.
 */
#include "frame/interface/camera_image_converter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/interface/interface_components.hpp"

namespace game {
namespace {

using Request = CameraImageConverter::ScreenshotRequest;

// Members are built before the constructor body, so the world already exists when the component
// types are registered. What matters is that the registration precedes the first template load,
// which happens inside the tests.
class IconCapture : public ::testing::Test {
protected:
    IconCapture() {
        engine::RegisterEngineComponents();
        RegisterInterfaceComponents();
    }
    engine::World& W() { return hw.GetWorld(); }
    // The mesh is a cube of side 1, so the scale is also the size of the part in units.
    engine::GameObject* Box(glm::vec3 scale) {
        engine::GameObject* go = W().CreateObject("Part");
        go->AddComponent<engine::MeshFilter>()->SetMeshName("Cube");
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>());
        go->GetTransform().SetLocalScale(scale);
        return go;
    }
    engine::testing::HeadlessWorld hw{{.realContent = true}};
};

TEST_F(IconCapture, TheServiceComesFromItsTemplateOnceAndOutlivesSceneLoads) {
    CameraImageConverter* service = CameraImageConverter::Instance(W());
    ASSERT_NE(service, nullptr);
    // The second call must return the live service and not instantiate the template again.
    EXPECT_EQ(CameraImageConverter::Instance(W()), service);
    ASSERT_NE(service->captureCamera.Get(), nullptr);
    EXPECT_FALSE(service->captureCamera.Get()->Enabled()) << "it renders on request only";
    W().Prefs().SetInt("HasLaunchedBefore", 1);
    ASSERT_TRUE(W().LoadScene("Garage"));
    W().RunFrames(2);
    // The same pointer after a scene load shows that DontDestroyOnLoad was applied to the copy.
    EXPECT_EQ(CameraImageConverter::Instance(W()), service);
}

TEST_F(IconCapture, ATallThinObjectIsFramedByItsLargestSide) {
    CameraImageConverter* service = CameraImageConverter::Instance(W());
    ASSERT_NE(service, nullptr);
    engine::GameObject* part = Box({1.f, 4.f, 1.f});
    engine::Camera& cam = *service->captureCamera.Get();
    // Away from the origin, so a camera placed relative to the world instead of the object would
    // fail.
    part->GetTransform().SetPosition({5.f, 2.f, 3.f});
    CameraImageConverter::AdaptCameraToObject(cam, *part);
    EXPECT_TRUE(cam.orthographic);
    // The largest side is 4, which gives 4 / 2 = 2 here, 2 * 4 + 2 = 10 for the far plane and 2 *
    // 4 = 8 for the distance.
    EXPECT_FLOAT_EQ(cam.orthographicSize, 2.f);
    EXPECT_FLOAT_EQ(cam.nearClipPlane, 0.02f);
    EXPECT_FLOAT_EQ(cam.farClipPlane, 10.f);
    const glm::vec3 at = cam.GetTransform().Position();
    EXPECT_NEAR(at.x, 5.f, 1e-4f);
    EXPECT_NEAR(at.y, 2.f, 1e-4f);
    EXPECT_NEAR(at.z, 3.f - 8.f, 1e-4f) << "8 units in front of the centre";
    const glm::vec3 forward = cam.GetTransform().Forward();
    EXPECT_NEAR(forward.z, 1.f, 1e-4f) << "looking at the centre";
}

TEST_F(IconCapture, AnObjectWithoutRenderersHasAZeroBoxAtItsPosition) {
    engine::GameObject* empty = W().CreateObject("Empty");
    empty->GetTransform().SetPosition({1.f, 2.f, 3.f});
    // With no renderer to visit, the starting box comes back unchanged.
    const engine::BoundingBox b = CameraImageConverter::CalculateObjectBounds(*empty);
    EXPECT_EQ(b.center, glm::vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(b.Size(), glm::vec3(0.f));
}

TEST_F(IconCapture, HeadlessCapturesAreTransparentIconsOfTheConfiguredSize) {
    CameraImageConverter* service = CameraImageConverter::Instance(W());
    ASSERT_NE(service, nullptr);
    engine::GameObject* part = Box({1.f, 1.f, 1.f});
    // An inactive original shows that only the copy is switched on for the picture.
    part->SetActive(false);
    std::shared_ptr<engine::Texture2D> icon = service->GetTexture2DInstant(Request(part));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Width(), 256);
    EXPECT_EQ(icon->Height(), 128);
    // This is the middle of the icon, where a drawn box would show; headless rendering leaves even
    // that transparent.
    EXPECT_EQ(icon->GetPixel(128, 64).a, 0.f);
    EXPECT_FALSE(part->ActiveSelf()) << "the original is untouched";

    std::shared_ptr<engine::Sprite> sprite = service->GetSpriteForImage(Request(part));
    ASSERT_TRUE(sprite);
}

TEST_F(IconCapture, TwoQueuedRequestsArriveThreeFramesApartInOrder) {
    CameraImageConverter* service = CameraImageConverter::Instance(W());
    ASSERT_NE(service, nullptr);
    engine::GameObject* first = Box({1.f, 1.f, 1.f});
    engine::GameObject* second = Box({2.f, 1.f, 1.f});
    std::vector<std::pair<int, std::uint64_t>> arrivals;
    // Makes a callback that records which request arrived and in which frame. It holds arrivals by
    // reference, so the list has to outlive the frames run below.
    auto note = [&](int which) {
        return [&arrivals, which, this](std::shared_ptr<engine::Texture2D> t) {
            EXPECT_TRUE(t);
            arrivals.emplace_back(which, W().Time().frameCount);
        };
    };
    service->EnqueueScreenshot(Request(first, note(1)));
    service->EnqueueScreenshot(Request(second, glm::vec3(0.f, 90.f, 0.f), note(2)));
    // ProcessQueue sets its flag at once but waits a frame before the first capture, hence busy
    // with nothing delivered.
    EXPECT_TRUE(arrivals.empty());
    EXPECT_TRUE(service->IsProcessing());
    // One frame to the first picture, three to the second and two closing waits make six, so eight
    // frames also let the coroutine finish.
    W().RunFrames(8);
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].first, 1);
    EXPECT_EQ(arrivals[1].first, 2);
    EXPECT_EQ(arrivals[1].second - arrivals[0].second, 3u);
    EXPECT_FALSE(service->IsProcessing());
}

TEST_F(IconCapture, MissingCameraOrTargetIsLoggedAndGivesNothing) {
    CameraImageConverter* service = CameraImageConverter::Instance(W());
    ASSERT_NE(service, nullptr);
    engine::LogCapture cap;
    // Has to come before the camera is cleared: the camera is checked first, and without it this
    // call would never reach the target check.
    EXPECT_FALSE(service->GetTexture2DInstant(Request(engine::Handle<engine::GameObject>())));
    service->captureCamera = engine::Handle<engine::Camera>();
    EXPECT_FALSE(service->GetTexture2DInstant(Request(Box({1.f, 1.f, 1.f}))));
    EXPECT_TRUE(cap.ContainsError("Capture Camera not set in CameraImageConverter."));
    // The sprite path passes the missing texture on as null.
    EXPECT_FALSE(service->GetSpriteForImage(Request(Box({1.f, 1.f, 1.f}))));
}

TEST_F(IconCapture, AStandardMaterialTurnsAlphaBlendedWithTheIcon) {
    auto material = std::make_shared<engine::Material>("Standard");
    auto texture = std::make_shared<engine::Texture2D>(4, 4);
    CameraImageConverter::ApplyTextureToMaterial(material, texture);
    EXPECT_EQ(material->MainTexture(), texture);
    EXPECT_EQ(material->GetFloat("_Mode"), 3.f);
    EXPECT_EQ(material->GetInt("_SrcBlend"), 5);
    EXPECT_EQ(material->GetInt("_DstBlend"), 10);
    EXPECT_EQ(material->GetInt("_ZWrite"), 0);
    EXPECT_TRUE(material->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(material->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(material->renderQueue, 3000);

    auto unlit = std::make_shared<engine::Material>("Unlit/Texture");
    CameraImageConverter::ApplyTextureToMaterial(unlit, texture);
    EXPECT_EQ(unlit->MainTexture(), texture);
    EXPECT_EQ(unlit->renderQueue, -1) << "only the standard shader is switched";
    // There is nothing to compare here; the call only has to return without touching the null
    // material.
    CameraImageConverter::ApplyTextureToMaterial(nullptr, texture);
}

}  // namespace
}  // namespace game
