// The canvas fit: once in the input pass, and again before drawing for whatever
// Update changed in between (the scaler, the canvas). A new screen size is
// applied when the input system polls, at the start of the next frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace engine::testing {
namespace {

// Runs its action in one Update, between the frame's input and render passes.
class MidFrame : public Component {
public:
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

struct MidFrameCase {
    std::string name;
    bool scaler;  // the canvas starts with a scaler fitting 800x600 by width
    std::function<void(World&, Canvas&)> change;
    glm::vec2 screen;  // after the change
    float scale;
    int laterFrames = 0;  // frames after the changing one until it shows (a screen size waits for the poll)
};

class CanvasFitTest : public UiTest, public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(CanvasFitTest, AChangeMadeInUpdateIsDrawnAsSoonAsItApplies) {
    const MidFrameCase& c = GetParam();
    if (c.scaler) {
        auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {800, 600};
    }
    Frame();
    ASSERT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
    auto* mid = world.CreateObject("MidFrame")->AddComponent<MidFrame>();
    Frame();  // its Start
    mid->action = [&] { c.change(world, *canvas); };
    Frame();
    for (int i = 0; i < c.laterFrames; ++i) Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f);
    const UiRect rect = canvas->GetRectTransform().Rect();
    EXPECT_NEAR(rect.width, c.screen.x / c.scale, 1e-3f);
    EXPECT_NEAR(rect.height, c.screen.y / c.scale, 1e-3f);
    EXPECT_NEAR(canvas->GetTransform().Position().x, c.screen.x * 0.5f, 1e-3f) << "centred on the new screen";
}

CanvasScaler& ScalerOf(Canvas& canvas) { return *canvas.GetComponent<CanvasScaler>(); }

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasFitTest,
    ::testing::Values(
        MidFrameCase{"ScreenResized", true, [](World& w, Canvas&) { w.Input().SetScreenSize({1600, 1200}); },
                     {1600, 1200}, 2.f, 1},
        MidFrameCase{"ScreenResizedWithoutAScaler", false,
                     [](World& w, Canvas&) { w.Input().SetScreenSize({1024, 768}); }, {1024, 768}, 1.f, 1},
        MidFrameCase{"ReferenceResolutionChanged", true,
                     [](World&, Canvas& c) { ScalerOf(c).referenceResolution = {400, 300}; }, {800, 600}, 2.f},
        MidFrameCase{"ScreenAndMatchChanged", true,
                     [](World& w, Canvas& c) {
                         // Wide screen: by width 2, by height 1; halfway is their geometric mean.
                         w.Input().SetScreenSize({1600, 600});
                         ScalerOf(c).matchWidthOrHeight = 0.5f;
                     },
                     {1600, 600}, 1.41421356f, 1},
        MidFrameCase{"MatchChanged", true,
                     [](World&, Canvas& c) {
                         // Taller than wide against the reference: 1 by width, 2 by height.
                         ScalerOf(c).referenceResolution = {800, 300};
                         ScalerOf(c).matchWidthOrHeight = 0.5f;
                     },
                     {800, 600}, 1.41421356f},
        MidFrameCase{"ScaleModeChanged", true,
                     [](World&, Canvas& c) {
                         ScalerOf(c).uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
                         ScalerOf(c).scaleFactor = 1.25f;
                     },
                     {800, 600}, 1.25f},
        MidFrameCase{"ScalerAdded", false,
                     [](World&, Canvas& c) {
                         auto* s = c.GetGameObject().AddComponent<CanvasScaler>();
                         s->scaleFactor = 0.5f;
                     },
                     {800, 600}, 0.5f},
        MidFrameCase{"ScalerReEnabledWithNewFields", true,
                     [](World&, Canvas& c) {
                         ScalerOf(c).SetEnabled(false);
                         ScalerOf(c).referenceResolution = {200, 150};
                         ScalerOf(c).SetEnabled(true);
                     },
                     {800, 600}, 4.f},
        MidFrameCase{"CanvasFactorSetWithoutAScaler", false, [](World&, Canvas& c) { c.SetScaleFactor(2.f); },
                     {800, 600}, 2.f}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace engine::testing
