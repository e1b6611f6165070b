#pragma once
// Shared set-up for the interface tests: an 800x600 screen, one overlay canvas
// with a raycaster, an event system, and a scripted mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_components.hpp"

namespace engine::testing {

class UiTest : public ::testing::Test {
protected:
    UiTest() : world(hw.GetWorld()), input(world.Input()) {
        RegisterUiComponents();
        world.Input().SetScreenSize({800, 600});
        world.RunFrames(1);
        canvas = MakeCanvas("Canvas", 0);
        eventSystem = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        GameObject* go = world.CreateObject(name);
        Canvas* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(sortingOrder);
        go->AddComponent<GraphicRaycaster>();
        return c;
    }

    /// A rect under `parent` (the canvas by default), centre-anchored: `pos` is its centre
    /// relative to the parent's centre.
    RectTransform* Rect(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        GameObject* go = world.CreateObject(name);
        RectTransform* rt = go->ReplaceTransform<RectTransform>();
        rt->SetParent(parent ? parent : &canvas->GetTransform(), false);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }

    /// A rect with an image, so the pointer can hit it.
    Image* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, Transform* parent = nullptr) {
        return Rect(name, pos, size, parent)->GetGameObject().AddComponent<Image>();
    }

    /// Screen point of a canvas-centre-relative position (the test canvas is unscaled).
    static glm::vec2 Screen(glm::vec2 fromCentre) { return glm::vec2(400.f, 300.f) + fromCentre; }

    void Frame() { world.RunFrames(1); }
    void MoveTo(glm::vec2 screen) {
        input.MoveMouse(screen);
        Frame();
    }
    void Press(int button = 0) {
        input.PressMouse(button);
        Frame();
    }
    void Release(int button = 0) {
        input.ReleaseMouse(button);
        Frame();
    }
    void Click(glm::vec2 screen) {
        MoveTo(screen);
        Press();
        Release();
    }
    /// Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        MoveTo(from);
        Press();
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (float(i) / float(steps)));
        Release();
    }

    HeadlessWorld hw;
    World& world;
    ScriptedInput input;
    Canvas* canvas = nullptr;
    EventSystem* eventSystem = nullptr;
};

/// Collects what happened, in order, as text.
struct EventLog {
    std::vector<std::string> entries;
    void Add(std::string e) { entries.push_back(std::move(e)); }
};

}  // namespace engine::testing
