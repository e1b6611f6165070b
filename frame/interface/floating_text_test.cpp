/*
 * Checks the toasts, their spawner and the first-launch overlay by stepping a headless world frame
 * by frame and reading the resulting components. ToastTest builds a canvas, an inactive template
 * and one spawner; IntroTest builds an overlay on demand and drives it with scripted input.
 * Objects expected to disappear are watched through handles, which turn empty on destruction where
 * a raw pointer would dangle. Overlay timings are checked with some slack, since a wait ends on a
 * frame boundary.
 */
#include "frame/interface/floating_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/interface/first_launch_intro_ui.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/interface/interface_components.hpp"

namespace game {
namespace {

constexpr double kStep = 0.05;

class ToastTest : public ::testing::Test {
protected:
    ToastTest() {
        engine::RegisterEngineComponents();
        engine::RegisterUiComponents();
        RegisterInterfaceComponents();
        engine::GameObject* canvasGo = w.CreateObject("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvas = canvasGo->ReplaceTransform<engine::RectTransform>();

        // The template sits in the scene, inactive, 10 units above the canvas centre.
        engine::GameObject* tmpl = w.CreateObject("Toast");
        // Inactive, so the template itself neither animates nor destroys itself when frames run;
        // the copies are switched on by the spawner.
        tmpl->SetActive(false);
        auto* rect = tmpl->ReplaceTransform<engine::RectTransform>();
        rect->SetParent(canvas, false);
        rect->SetAnchoredPosition({0.f, 10.f});
        auto* label = tmpl->AddComponent<engine::Text>();
        // An alpha of 0.3 makes the fade test telling: were it kept, the halfway alpha would be
        // 0.15 instead of 0.5.
        label->color = {1.f, 0.5f, 0.f, 0.3f};
        tmpl->AddComponent<FloatingText>();
        toastTemplate = tmpl;

        spawner = MakeSpawner("Spawner");
    }

    // Adding the component to an active object runs Awake at once, so the newest spawner made here
    // becomes the shared one. Its fields can be set afterwards because Awake reads none of them.
    FloatingTextSpawner* MakeSpawner(const std::string& name) {
        auto* s = w.CreateObject(name)->AddComponent<FloatingTextSpawner>();
        s->floatingTextPrefab = toastTemplate;
        s->parentCanvas = canvas;
        s->spawnOffset = {40.f, -20.f};
        return s;
    }

    static engine::Text* Label(engine::GameObject* toast) { return toast->GetComponent<engine::Text>(); }
    static engine::RectTransform* Rect(engine::GameObject* toast) {
        return dynamic_cast<engine::RectTransform*>(&toast->GetTransform());
    }

    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    engine::RectTransform* canvas = nullptr;
    engine::GameObject* toastTemplate = nullptr;
    FloatingTextSpawner* spawner = nullptr;
};

TEST_F(ToastTest, ToastsRiseFadeAndRemoveThemselves) {
    engine::GameObject* first = spawner->SpawnFloatingText("Bought");
    engine::GameObject* second = spawner->SpawnFloatingText("Level 2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Label(first)->GetText(), "Bought");
    EXPECT_EQ(Label(second)->GetText(), "Level 2");
    EXPECT_EQ(Rect(first)->AnchoredPosition(), glm::vec2(40.f, -20.f)) << "placed at the offset until it animates";
    const engine::Handle<engine::GameObject> a(first), b(second);

    // Ten steps of 0.05 s give t = 0.5: an alpha of 1 - 0.5 and a rise of 0.5 * 50 = 25 units
    // above the template's 10. x is back at the template's 0 because the first animation step
    // overwrites the spawn offset.
    for (int i = 0; i < 10; ++i) w.Frame(kStep);
    for (engine::GameObject* toast : {a.Get(), b.Get()}) {
        ASSERT_NE(toast, nullptr);
        EXPECT_NEAR(Label(toast)->color.a, 0.5f, 1e-4f) << "linear from opaque, whatever the template's alpha";
        EXPECT_NEAR(Label(toast)->color.r, 1.f, 1e-6f);
        EXPECT_NEAR(Rect(toast)->AnchoredPosition().y, 10.f + 25.f, 1e-3f) << "rises from the template's position";
        EXPECT_NEAR(Rect(toast)->AnchoredPosition().x, 0.f, 1e-3f);
    }
    // 22 steps in all: 20 use up the duration, one more leaves the loop and destroys the object,
    // and the last allows for rounding in the summed steps.
    for (int i = 0; i < 12; ++i) w.Frame(kStep);
    EXPECT_FALSE(a) << "gone once its duration has passed";
    EXPECT_FALSE(b);
    EXPECT_NE(toastTemplate->GetComponent<FloatingText>(), nullptr) << "the template stays";
}

TEST_F(ToastTest, APausedClockHoldsToastsStill) {
    const engine::Handle<engine::GameObject> toast(spawner->SpawnFloatingText("Hold"));
    w.Frame(kStep);
    const float alpha = Label(toast.Get())->color.a;
    w.Time().timeScale = 0.f;
    // Sixty steps would be 3 s of running clock, three times the duration, but a time scale of 0
    // makes deltaTime 0, so the toast's progress stands still.
    for (int i = 0; i < 60; ++i) w.Frame(kStep);
    ASSERT_TRUE(toast);
    EXPECT_EQ(Label(toast.Get())->color.a, alpha);
    w.Time().timeScale = 1.f;
    for (int i = 0; i < 25; ++i) w.Frame(kStep);
    EXPECT_FALSE(toast);
}

TEST_F(ToastTest, MissingPiecesDropTheToast) {
    spawner->parentCanvas = nullptr;
    EXPECT_EQ(spawner->SpawnFloatingText("x"), nullptr);
    spawner->parentCanvas = canvas;
    // No template name is set either, so Template has nothing to load and returns null.
    spawner->floatingTextPrefab = nullptr;
    EXPECT_EQ(spawner->SpawnFloatingText("x"), nullptr);
    EXPECT_EQ(canvas->ChildCount(), 1) << "only the template under the canvas";
}

TEST_F(ToastTest, TheNewestSpawnerServesAndAnOlderOneTakesOverWhenItGoes) {
    FloatingTextSpawner* additive = MakeSpawner("AdditiveSpawner");
    EXPECT_EQ(FloatingTextSpawner::Instance(), additive);
    w.Destroy(&additive->GetGameObject());
    w.RunFrames(1);
    // The shared handle went empty with the newer spawner, so Instance searches the world and
    // stores the survivor.
    EXPECT_EQ(FloatingTextSpawner::Instance(), spawner);

    w.Destroy(&spawner->GetGameObject());
    w.RunFrames(1);
    EXPECT_EQ(FloatingTextSpawner::Instance(), nullptr);
    FloatingTextSpawner::Spawn("nobody listens");  // dropped, no crash
}

TEST_F(ToastTest, EnginePanelShowsAndHidesWithItsText) {
    engine::GameObject* panel = w.CreateObject("EnginePanel");
    panel->SetActive(false);
    auto* label = w.CreateObject("EngineLabel")->AddComponent<engine::Text>();
    spawner->EngineCrahed = panel;
    spawner->EngineCrahedLabel = label;
    spawner->ActivePanel_CrashedEngine(true, "Engine is missing");
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(label->GetText(), "Engine is missing");
    spawner->ActivePanel_CrashedEngine(false, "");
    EXPECT_FALSE(panel->ActiveSelf());
}

class IntroTest : public ::testing::Test {
protected:
    IntroTest() {
        engine::RegisterUiComponents();
        RegisterInterfaceComponents();
    }

    /// The overlay with `lines`; created (Awake) when `activate` runs.
    FirstLaunchIntroUI* MakeIntro(const std::vector<std::string>& lines, bool withGroup = true) {
        engine::GameObject* go = w.CreateObject("Intro");
        // Kept inactive while it is set up, so Awake first runs in Activate, with the group, lines
        // and timings already in place.
        go->SetActive(false);
        intro = go->AddComponent<FirstLaunchIntroUI>();
        if (withGroup) {
            group = go->AddComponent<engine::CanvasGroup>();
            // Values the overlay has to change on waking: the test expects 1 and true, so a pass
            // cannot come from a group left as it was.
            group->alpha = 0.4f;
            group->blocksRaycasts = false;
            intro->rootGroup = group;
        }
        labels.clear();
        for (const std::string& text : lines) {
            auto* label = w.CreateObject("Line")->AddComponent<engine::Text>();
            label->SetText(text);
            labels.push_back(label);
            intro->texts.emplace_back(label);
        }
        intro->typeCharDelay = 0.1f;
        intro->pauseAfterLine = 1.f;
        intro->delayBeforeHide = 1.f;
        intro->fadeOutDuration = 0.3f;
        handle = go;
        return intro;
    }
    void Activate() { handle->SetActive(true); }
    /// Real seconds of frames of 1/60 s.
    void RunSeconds(double seconds) { w.Advance(seconds, 1.0 / 60.0); }
    int Stored() { return w.Prefs().GetInt(FirstLaunchIntroUI::PREF_KEY, 0); }
    int Visible(int line) const { return labels[static_cast<std::size_t>(line)]->maxVisibleCharacters; }

    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    engine::ScriptedInput input{w.Input()};
    FirstLaunchIntroUI* intro = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::vector<engine::Text*> labels;
    engine::Handle<engine::GameObject> handle;
};

TEST_F(IntroTest, TypesEachLineThenFadesAndRemembersEvenWhilePaused) {
    MakeIntro({"Hi", "", "Go"});
    w.Time().timeScale = 0.f;
    Activate();
    EXPECT_EQ(group->alpha, 1.f);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_EQ(Visible(0), 0);

    // At 0.1 s per character, 0.15 s is enough for the first letter of "Hi" but not for the
    // second.
    RunSeconds(0.15);
    EXPECT_GT(Visible(0), 0);
    EXPECT_LT(Visible(0), 2) << "typed letter by letter";
    // "Hi" is typed by about 0.3 s; its pause, then the empty line's own pause, before "Go".
    RunSeconds(1.65);
    EXPECT_EQ(Visible(0), 2);
    EXPECT_EQ(Visible(2), 0) << "the empty line's pause still runs";
    // Now at 2.6 s: typing "Hi" and two pauses of 1 s end at about 2.3 s, so "Go" has started.
    RunSeconds(0.8);
    EXPECT_GT(Visible(2), 0);
    // At 4.1 s: "Go" was complete near 2.5 s, and its 1 s pause plus the 1 s before hiding last
    // until about 4.5 s.
    RunSeconds(1.5);
    EXPECT_EQ(Stored(), 0) << "the last pause and the wait before hiding";
    EXPECT_EQ(group->alpha, 1.f);

    // At 5.1 s the 0.3 s fade, due to end near 4.8 s, is over.
    RunSeconds(1.0);
    EXPECT_EQ(Stored(), 1);
    EXPECT_FALSE(handle) << "faded out and removed";
}

TEST_F(IntroTest, ATapShowsTheLineSkipsTheRestAndFadesAtOnce) {
    MakeIntro({"Welcome", "More", "Even more"});
    Activate();
    // Long enough for only some of the seven letters, so the tap arrives in the middle of the
    // line.
    RunSeconds(0.2);
    ASSERT_LT(Visible(0), 7);
    input.PressMouse(0);
    w.RunFrames(1);
    input.ReleaseMouse(0);
    w.RunFrames(2);
    EXPECT_EQ(Visible(0), 7) << "the line being typed shows completely";
    EXPECT_FALSE(group->blocksRaycasts) << "the fade has begun";
    EXPECT_LT(group->alpha, 1.f);
    // Covers the 0.3 s fade but not even one 1 s pause, so reaching the end proves that the waits
    // were skipped.
    RunSeconds(0.4);
    EXPECT_EQ(Visible(1), 0) << "the other lines are never typed";
    EXPECT_EQ(Visible(2), 0);
    EXPECT_EQ(Stored(), 1);
    EXPECT_FALSE(handle);
}

TEST_F(IntroTest, ShownBeforeDecidesByTheSkipSwitch) {
    const struct {
        bool skipIfShownBefore;
        bool plays;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        w.Prefs().SetInt(FirstLaunchIntroUI::PREF_KEY, 1);
        MakeIntro({"Hi"}, false)->skipIfShownBefore = c.skipIfShownBefore;
        Activate();
        w.RunFrames(1);
        EXPECT_EQ(static_cast<bool>(handle), c.plays) << c.skipIfShownBefore;
        if (!c.plays) continue;
        // Without a canvas group it still types and stores, and is only switched off.
        w.Prefs().DeleteKey(FirstLaunchIntroUI::PREF_KEY);
        // The key was just cleared, so a stored 1 can only come from this run. Typing takes about
        // 0.2 s and the two waits 2 s, so 3 s leaves room to spare.
        RunSeconds(3.0);
        EXPECT_EQ(Visible(0), 2);
        EXPECT_EQ(Stored(), 1);
        ASSERT_TRUE(handle);
        EXPECT_FALSE(handle->ActiveSelf());
    }
}

}  // namespace
}  // namespace game
