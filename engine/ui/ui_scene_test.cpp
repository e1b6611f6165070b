/*
 * Loads a small interface from scene text, drives it with a simulated click, then clones the
 * button. It covers the path from scene data to a live event: the onClick entry refers to the
 * panel by id, the click reaches the button through the scaled canvas, and the call hides the
 * panel before a listener added in code runs.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"

namespace engine {
namespace {

// A canvas scaled 2x (design size 400x300 on the 800x600 test screen), a
// dimming panel and a close button wired to hide the panel.
constexpr const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Hud", "components": [
      { "type": "RectTransform" },
      { "type": "Canvas", "fields": { "sortingOrder": 2 } },
      { "type": "CanvasScaler", "fields": { "uiScaleMode": 1, "referenceResolution": { "x": 400, "y": 300 } } },
      { "type": "GraphicRaycaster" } ] },
  { "id": 2, "name": "Panel", "parent": 1, "components": [
      { "type": "RectTransform", "fields": { "anchorMin": { "x": 0, "y": 0 }, "anchorMax": { "x": 1, "y": 1 },
                                             "sizeDelta": { "x": 0, "y": 0 } } },
      { "type": "Image", "fields": { "color": { "x": 0, "y": 0, "z": 0, "w": 0.5 } } } ] },
  { "id": 3, "name": "Close", "parent": 2, "components": [
      { "type": "RectTransform", "fields": { "anchoredPosition": { "x": 50, "y": -20 },
                                             "sizeDelta": { "x": 80, "y": 30 } } },
      { "type": "Image" },
      { "type": "Button", "fields": { "onClick": [ { "target": { "ref": 2 }, "method": "SetActive", "bool": false } ] } } ] },
  { "id": 4, "name": "EventSystem", "components": [ { "type": "EventSystem" } ] }
] })";

using testing::UiTest;

TEST_F(UiTest, AnInterfaceLoadedFromASceneFileTakesClicks) {
    // Capture begins before the load, so that errors logged while reading the scene are counted.
    LogCapture cap;
    world.LoadSceneFromText(kScene, "Hud");
    EXPECT_EQ(cap.Count(LogLevel::Error), 0);
    GameObject* panel = world.Find("Hud/Panel");
    GameObject* close = world.Find("Hud/Panel/Close");
    ASSERT_TRUE(panel && close);
    auto* rt = dynamic_cast<RectTransform*>(&close->GetTransform());
    ASSERT_NE(rt, nullptr);
    // The size stays in design units; the scaler's factor of 2 does not change it.
    EXPECT_EQ(rt->SizeDelta(), glm::vec2(80, 30));
    auto* button = close->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // Starts false, so the check below also fails if the listener never runs.
    bool panelHiddenFirst = false;
    button->onClick.AddListener([&] { panelHiddenFirst = !panel->ActiveSelf(); });

    // A frame fits the canvas to the screen, so the button is in its scaled place when the click
    // arrives.
    Frame();
    // Centre of the screen plus the anchored position, doubled by the scaler.
    Click({400 + 100, 300 - 40});
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(panelHiddenFirst) << "the scene's call runs before code listeners";

    panel->SetActive(true);
    GameObject* copy = world.Instantiate(*close, &panel->GetTransform());
    auto* copyRt = dynamic_cast<RectTransform*>(&copy->GetTransform());
    ASSERT_NE(copyRt, nullptr);
    EXPECT_EQ(copyRt->SizeDelta(), glm::vec2(80, 30));
    EXPECT_EQ(copyRt->AnchoredPosition(), glm::vec2(50, -20));
    // The wired call is copied with the button. The lambda added above would not show here, as
    // this counts persistent calls only.
    EXPECT_EQ(copy->GetComponent<Button>()->onClick.GetPersistentEventCount(), 1);
}

}  // namespace
}  // namespace engine
