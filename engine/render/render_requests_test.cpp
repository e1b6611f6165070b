/*
 * Checks the path of a render request through real frames of a headless world: when it is
 * answered, what image comes back, and what happens to the camera. The tests share a fixture with
 * one camera and drive time by calling Frame, since requests are served only inside a frame. One
 * test swaps in its own backend to look at the camera during the render, and the last draws
 * directly through the camera without a request.
 */
#include "engine/render/render_requests.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_system.hpp"
#include "engine/testing/headless_world.hpp"

namespace engine {
namespace {

class RenderRequestTest : public ::testing::Test {
protected:
    // Declared before w, which is initialised from it; gtest builds a new fixture, and so a new
    // world, for each test.
    testing::HeadlessWorld hw;
    World& w = hw.GetWorld();
    Camera* cam = nullptr;
    void SetUp() override { cam = w.CreateObject("IconCamera")->AddComponent<Camera>(); }
};

TEST_F(RenderRequestTest, AnsweredNextFrameWithABlankImageOfTheRequestedSize) {
    std::shared_ptr<Texture2D> got;
    int calls = 0;
    RenderSystem::Of(w).Requests().Request(cam, 256, 128, [&](std::shared_ptr<Texture2D> t) {
        got = std::move(t);
        ++calls;
    });
    w.Frame(0.016);  // a request asked between frames is served by the next one
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Width(), 256);
    EXPECT_EQ(got->Height(), 128);
    // Four bytes per pixel: 256 * 128 * 4 = 131072, all zero because the headless backend clears
    // to transparent black.
    ASSERT_EQ(got->Pixels().size(), 256u * 128u * 4u);
    EXPECT_TRUE(std::all_of(got->Pixels().begin(), got->Pixels().end(), [](std::uint8_t b) { return b == 0; }));
    // A second frame shows that a served request has left the queue and is not answered again.
    w.Frame(0.016);
    EXPECT_EQ(calls, 1);
}

TEST_F(RenderRequestTest, RequestFromInsideAFrameWaitsForTheNext) {
    struct Asker : Component {
        Handle<Camera> camera;
        int answered = 0;
        bool asked = false;
        void Update() override {
            // Update runs every frame, so the flag keeps this to a single request and the count
            // can settle at 1.
            if (asked) return;
            asked = true;
            RenderSystem::Of(GetWorld()).Requests().Request(camera, 8, 8, [this](std::shared_ptr<Texture2D>) { ++answered; });
        }
    };
    auto* asker = w.CreateObject("asker")->AddComponent<Asker>();
    asker->camera = cam;
    // Update stamps the request with this frame's number, and the Render phase of the same frame
    // serves only lower numbers, so the answer waits for the next Frame call.
    w.Frame(0.016);  // starts, asks in Update
    EXPECT_EQ(asker->answered, 0) << "never in the frame that asked";
    w.Frame(0.016);
    EXPECT_EQ(asker->answered, 1);
}

TEST_F(RenderRequestTest, CameraKeepsItsOwnTargetAndAGoneCameraIsAnError) {
    auto own = std::make_shared<RenderTexture>(64, 64);
    cam->targetTexture = own;
    auto target = std::make_shared<RenderTexture>(32, 16);
    glm::ivec2 seenSize{0};
    // Records the size the camera reports while it is being drawn, then fills the target with
    // opaque red so the copied image can be told from a blank one.
    struct Probe final : IRenderBackend {
        glm::ivec2* seen;
        explicit Probe(glm::ivec2* s) : seen(s) {}
        void Render(World&, Camera& c, RenderTexture& t) override {
            *seen = c.TargetSize();
            t.Clear(glm::vec4(1, 0, 0, 1));
        }
    };
    RenderSystem::Of(w).SetBackend(std::make_unique<Probe>(&seenSize));
    std::shared_ptr<Texture2D> got;
    RenderSystem::Of(w).Requests().Request(cam, target, [&](std::shared_ptr<Texture2D> t) { got = std::move(t); });
    w.Frame(0.016);
    // The camera's own target is 64x64 and the request's is 32x16, so seeing 32x16 proves the swap
    // was in place during the render.
    EXPECT_EQ(seenSize, glm::ivec2(32, 16)) << "renders with the request's target";
    EXPECT_EQ(cam->targetTexture, own);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->GetPixel(3, 3), glm::vec4(1, 0, 0, 1));
}

TEST_F(RenderRequestTest, CameraGoneBeforeServingDropsTheRequest) {
    int calls = 0;
    RenderSystem::Of(w).Requests().Request(cam, 8, 8, [&](std::shared_ptr<Texture2D>) { ++calls; });
    w.LoadSceneFromText(R"({"objects": []})", "Empty", LoadSceneMode::Single);  // the camera's scene goes now
    // Capturing starts after the scene load, so the error found below comes from serving or from
    // the refused request.
    LogCapture cap;
    w.Frame(0.016);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(cap.ContainsError("the camera is gone"));
    EXPECT_EQ(RenderSystem::Of(w).Requests().PendingCount(), 0);

    // An empty camera handle is refused when asking, not when serving: the returned id converts to
    // false.
    EXPECT_FALSE(RenderSystem::Of(w).Requests().Request(Handle<Camera>(), 8, 8, nullptr));
    EXPECT_TRUE(cap.ContainsError("camera is missing"));
}

TEST_F(RenderRequestTest, CameraRenderFillsItsTargetAtOnce) {
    cam->targetTexture = std::make_shared<RenderTexture>(4, 4);
    cam->Render();
    EXPECT_EQ(cam->targetTexture->Pixels().size(), 64u);
    Texture2D copy(4, 4);
    // Starts from a white pixel so that reading zero afterwards proves ReadPixels overwrote it.
    copy.SetPixel(0, 0, glm::vec4(1));
    copy.ReadPixels(*cam->targetTexture);
    EXPECT_EQ(copy.GetPixel(0, 0), glm::vec4(0)) << "the headless image is transparent";
}

}  // namespace
}  // namespace engine
