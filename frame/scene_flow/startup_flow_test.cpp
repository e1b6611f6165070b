// The start-up switch, the loading screen, menu scene loads and the scene log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "frame/scene_flow/scene_flow_components.hpp"
#include "frame/scene_flow/load_menu.hpp"
#include "frame/scene_flow/loading_emulator.hpp"
#include "frame/scene_flow/scene_change_listener.hpp"
#include "frame/scene_flow/startup_loader.hpp"
#include "monetization/ads/adwell_ads.hpp"
#include "monetization/ads/scripted_ad_provider.hpp"

namespace game {
namespace {

// Build order as the game ships it: start, tutorial, the scene after the loading screen.
const char* kStart = R"({"objects":[
  {"id":1,"name":"Startup","components":[{"type":"StartupLoader"}]},
  {"id":2,"name":"Menu"}]})";
const char* kTutorial = R"({"objects":[{"id":1,"name":"Tutorial Root"}]})";
const char* kGarage = R"({"objects":[{"id":1,"name":"Garage Root"}]})";

/// A scene with a loading screen of `texts` texts (an end panel or not), built in code.
struct LoadingScreen {
    LoadingEmulator* emulator = nullptr;
    engine::GameObject* panel = nullptr;
    std::vector<engine::Text*> texts;
};

class StartupFlow : public ::testing::Test {
protected:
    // Both registrations come before the scenes are loaded, because kStart names a component type
    // in its JSON.
    StartupFlow() {
        engine::RegisterEngineComponents();
        RegisterSceneFlowComponents();
        // The order of these calls gives the build indices: Start 0, Tutorial 1, Garage 2.
        // StartupLoader's default target is 1 and LoadingEmulator::kNextSceneIndex is 2, so
        // swapping lines here breaks the tests.
        hw.AddScene("Start", kStart);
        hw.AddScene("Tutorial", kTutorial);
        hw.AddScene("Garage", kGarage);
    }
    engine::World& W() { return hw.GetWorld(); }

    // Builds the objects and sets the fields without running a frame, so the emulator's Start has
    // not yet read isEndPanel when this returns.
    LoadingScreen MakeLoadingScreen(int texts, bool endPanel) {
        LoadingScreen s;
        engine::GameObject* root = W().CreateObject("Loading Screen");
        s.panel = W().CreateObject("Loading Panel");
        // The emulator sits on the root and the panel is its child, so hiding the panel does not
        // switch off the object that runs the routines.
        s.panel->GetTransform().SetParent(&root->GetTransform(), false);
        for (int i = 0; i < texts; ++i) {
            auto* t = W().CreateObject("Text " + std::to_string(i))->AddComponent<engine::Text>();
            // Starts opaque with three different colour parts, so a test can tell a changed alpha
            // from a changed colour.
            t->color = glm::vec4(0.2f, 0.4f, 0.6f, 1.f);
            s.texts.push_back(t);
        }
        s.emulator = root->AddComponent<LoadingEmulator>();
        s.emulator->loadingPanel = s.panel;
        for (engine::Text* t : s.texts) s.emulator->loadingTexts.emplace_back(t);
        s.emulator->isEndPanel = endPanel;
        return s;
    }

    std::string ActiveSceneName() { return W().GetActiveScene().Name(); }

    engine::testing::HeadlessWorld hw;
};

// Awake finds no marker, writes and saves it, then asks for scene 1. The first frame is enough to
// check the file, the second to check the switch.
TEST_F(StartupFlow, FirstLaunchWritesAndSavesTheMarkerAndLoadsTheTutorialAlone) {
    ASSERT_TRUE(W().LoadScene(0));
    W().RunFrames(1);
    // Durable at once: another reader of the same file sees it before any quit or pause.
    const auto other = engine::PrefStore::Open(hw.DataDir() / "prefs.db");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetInt(StartupLoader::kPrefKey, 0), 1);

    W().RunFrames(1);
    ASSERT_EQ(W().GetActiveScene().BuildIndex(), 1);
    std::vector<std::string> loaded;
    for (const engine::Scene& s : W().LoadedScenes()) loaded.push_back(s.Name());
    EXPECT_EQ(loaded, std::vector<std::string>{"Tutorial"}) << "the start scene is gone";
}

TEST_F(StartupFlow, LaterLaunchesStayInTheStartScene) {
    // StartupLoader tests only whether the key exists, so its Awake returns before any scene load.
    W().Prefs().SetInt(StartupLoader::kPrefKey, 1);
    ASSERT_TRUE(W().LoadScene(0));
    W().RunFrames(3);
    EXPECT_EQ(ActiveSceneName(), "Start");
    EXPECT_NE(W().Find("Menu"), nullptr);
}

// Walks three texts through the whole run of 3 * (1 + 2) = 9 s, and samples alpha between the
// steps rather than on their edges.
TEST_F(StartupFlow, EndPanelFadesEachTextInThenLoadsTheSceneAfterTheLoadingScreen) {
    W().Prefs().SetInt(StartupLoader::kPrefKey, 1);
    ASSERT_TRUE(W().LoadScene(0));
    W().RunFrames(1);
    LoadingScreen s = MakeLoadingScreen(3, true);
    // Hidden by hand, so that the checks can tell whether Start leaves the panel alone and
    // PlayScreen shows it.
    s.panel->SetActive(false);
    W().RunFrames(1);
    EXPECT_FALSE(s.panel->ActiveSelf()) << "an end panel waits for its control";

    s.emulator->PlayScreen();
    EXPECT_TRUE(s.panel->ActiveSelf());
    // The first fade step runs at once; the others wait their turn at alpha 0.
    EXPECT_LT(s.texts[0]->color.a, 0.05f);
    // HideAllTexts has cleared the texts that were made opaque, before the first one starts to
    // fade.
    EXPECT_EQ(s.texts[1]->color.a, 0.f);
    EXPECT_EQ(s.texts[2]->color.a, 0.f);
    // Frames of 0.25 s: exact in float. Text i fades during [3i, 3i + 1) and then waits 2 s.
    const double step = 0.25;
    double now = 0.0;
    // Takes absolute times from the call of PlayScreen and advances by the difference, so the
    // checks below read as a timeline. The times must not go down.
    auto advanceTo = [&](double t) {
        W().Advance(t - now, step);
        now = t;
    };
    // Two frames of 0.25 s bring the first text to about half of its 1 s fade.
    advanceTo(0.5);
    EXPECT_GT(s.texts[0]->color.a, 0.2f);
    EXPECT_LT(s.texts[0]->color.a, 1.f);
    EXPECT_EQ(s.texts[1]->color.a, 0.f) << "one text after another";
    // Text 0 was done at about 1 s and text 1 starts at about 3 s, so 2 s falls into the pause
    // between them.
    advanceTo(2.0);
    EXPECT_EQ(s.texts[0]->color.a, 1.f) << "exactly opaque at the end of its fade";
    EXPECT_EQ(s.texts[1]->color.a, 0.f);
    // Text 1 fades from about 3 s to 4 s; text 2 does not start before 6 s.
    advanceTo(4.5);
    EXPECT_EQ(s.texts[1]->color.a, 1.f);
    EXPECT_EQ(s.texts[2]->color.a, 0.f);
    // Text 2 is opaque from about 7 s, and its closing wait ends at about 9 s.
    advanceTo(8.5);
    EXPECT_EQ(s.texts[2]->color.a, 1.f);
    EXPECT_EQ(ActiveSceneName(), "Start") << "the last text still waits its 2 s";
    // An exact comparison holds because the fade writes only color.a.
    EXPECT_EQ(s.texts[0]->color.r, 0.2f) << "the colour is kept, only alpha changes";
    // Half a second past the end leaves two frames for the wait to finish and the scene to change.
    advanceTo(9.5);
    EXPECT_EQ(ActiveSceneName(), "Garage");
}

TEST_F(StartupFlow, EndPanelWithoutTextsLoadsTheNextSceneAtOnce) {
    W().Prefs().SetInt(StartupLoader::kPrefKey, 1);
    LoadingScreen s = MakeLoadingScreen(0, true);
    W().RunFrames(1);
    s.emulator->PlayScreen();
    // With no texts there is nothing to await, so the routine runs to its end inside PlayScreen:
    // the panel is shown and hidden again before the call returns.
    EXPECT_FALSE(s.panel->ActiveSelf());
    W().RunFrames(1);
    EXPECT_EQ(ActiveSceneName(), "Garage");
}

// No marker is set, so Start itself writes it and starts the texts in the first frame.
TEST_F(StartupFlow, FirstStartLoadingScreenPlaysOnceAndWritesTheMarker) {
    LoadingScreen s = MakeLoadingScreen(2, false);
    W().RunFrames(1);
    EXPECT_EQ(W().Prefs().GetInt(LoadingEmulator::PrefKey, 0), 1);
    EXPECT_TRUE(s.emulator->IsPlaying());
    // Two texts take 2 * (1 + 2) = 6 s; the extra 0.5 s is two frames of slack.
    W().Advance(6.5, 0.25);
    EXPECT_FALSE(s.emulator->IsPlaying());
    EXPECT_EQ(s.texts[1]->color.a, 1.f);
    EXPECT_FALSE(s.panel->ActiveSelf()) << "hidden after the last text";
    // No scene from the build list was loaded in this test; index 2 here would mean that the end
    // panel's branch had run.
    EXPECT_EQ(W().GetActiveScene().BuildIndex(), -1) << "only the end panel moves on";
}

// StartupLoader and LoadingEmulator use the same key. The loader sets it to 1 in the start scene,
// so the emulator in the tutorial reads 1 and hides its panel instead of playing. The test has its
// own world because its Tutorial scene needs an emulator, which the fixture's scene lacks.
TEST(StartupSwitch, TheTutorialsLoadingScreenAfterTheSwitchBehavesAsALaterStart) {
    engine::RegisterEngineComponents();
    RegisterSceneFlowComponents();
    engine::testing::HeadlessWorld hw;
    hw.AddScene("Start", kStart);
    hw.AddScene("Tutorial", R"({"objects":[
      {"id":1,"name":"Loading","components":[{"type":"LoadingEmulator",
        "fields":{"loadingPanel":{"ref":2},"loadingTexts":[{"ref":3}]}}]},
      {"id":2,"name":"Panel","parent":1},
      {"id":3,"name":"Line","parent":2,"components":[{"type":"RectTransform"},{"type":"Text","fields":{"text":"..."}}]}]})");
    engine::World& w = hw.GetWorld();
    ASSERT_TRUE(w.LoadScene(0));
    // Opened before the frames run, because the emulator logs the marker in its Start.
    engine::LogCapture cap;
    w.RunFrames(3);
    ASSERT_EQ(w.GetActiveScene().Name(), "Tutorial");
    auto* emulator = w.FindObjectOfType<LoadingEmulator>();
    ASSERT_NE(emulator, nullptr);
    EXPECT_FALSE(emulator->IsPlaying());
    engine::GameObject* panel = emulator->loadingPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    // Start returns before HideAllTexts on a later launch.
    EXPECT_EQ(emulator->loadingTexts[0].Get()->color.a, 1.f) << "nothing was made transparent";
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "HasLaunchedBefore = 1"));
}

TEST_F(StartupFlow, MarkedStartWithoutAPanelWarns) {
    // A marker other than 0 leads Start into the branch that hides the panel, where the unset
    // handle gives the warning.
    W().Prefs().SetInt(LoadingEmulator::PrefKey, 1);
    W().CreateObject("Loading Screen")->AddComponent<LoadingEmulator>();
    engine::LogCapture cap;
    W().RunFrames(1);
    EXPECT_TRUE(cap.ContainsWarning("LoadingEmulator: loadingPanel не задан в инспекторе."));
}

TEST_F(StartupFlow, LoadMenuAsksForAnInterstitialBeforeLoadingTheScene) {
    // Set before AdwellAds is added, so that its manager is the scripted provider the cast below
    // expects.
    AdProviders::SetFactory([] { return std::make_unique<ScriptedAdProvider>(); });
    W().Prefs().SetInt(AdwellAds::kPrefsUnlockedKey, 1);
    auto* ads = W().CreateObject("Ads")->AddComponent<AdwellAds>();
    auto* menu = W().CreateObject("Menu Buttons")->AddComponent<LoadMenu>();
    W().RunFrames(1);
    auto* provider = dynamic_cast<ScriptedAdProvider*>(ads->Manager());
    ASSERT_NE(provider, nullptr);
    std::string sceneWhenShown;
    // Notes the active scene at the moment the ad is shown; had the scene changed first, the name
    // would be Garage.
    provider->Events().shown.Add([&](AdFormat f) {
        if (f == AdFormat::Interstitial) sceneWhenShown = ActiveSceneName();
    });
    const std::string before = ActiveSceneName();

    menu->Load(2);
    EXPECT_EQ(provider->interstitialShows, 1);
    EXPECT_EQ(sceneWhenShown, before) << "the ad comes before the scene changes";
    W().RunFrames(1);
    EXPECT_EQ(ActiveSceneName(), "Garage");
}

// No AdwellAds object exists here, and the scene must load all the same.
TEST_F(StartupFlow, LoadMenuStillLoadsWithoutAnAdFacade) {
    auto* menu = W().CreateObject("Menu Buttons")->AddComponent<LoadMenu>();
    W().RunFrames(1);
    menu->Load(1);
    W().RunFrames(1);
    EXPECT_EQ(ActiveSceneName(), "Tutorial");
}

TEST_F(StartupFlow, SceneListenerLogsChangesAndLoadsWhileEnabled) {
    // Keeps StartupLoader from moving on to the tutorial when the start scene loads, which would
    // add log lines of its own.
    W().Prefs().SetInt(StartupLoader::kPrefKey, 1);
    engine::GameObject* keeper = W().CreateObject("Log");
    // Single loads drop the other scenes' objects; the listener must outlive them to log the later
    // loads.
    W().DontDestroyOnLoad(*keeper);
    auto* listener = keeper->AddComponent<SceneChangeListener>();
    {
        engine::LogCapture cap;
        ASSERT_TRUE(W().LoadScene(0));
        W().RunFrames(1);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Сцена загружена: Start (mode Single)"));
        ASSERT_TRUE(W().LoadScene("Garage"));
        W().RunFrames(1);
        // The old scene is already unloaded when the change is announced, so its name may be empty.
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Сцена изменилась: "));
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, " → Garage"));
        ASSERT_TRUE(W().LoadScene("Tutorial", engine::LoadSceneMode::Additive));
        W().RunFrames(1);
        EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Сцена загружена: Tutorial (mode Additive)"));
    }
    // Disabling runs OnDisable, which removes both subscriptions.
    listener->SetEnabled(false);
    engine::LogCapture quiet;
    ASSERT_TRUE(W().LoadScene("Start"));
    W().RunFrames(1);
    // Both of the listener's messages begin with this word, so one search covers them.
    EXPECT_FALSE(quiet.Contains(engine::LogLevel::Info, "Сцена"));
}

}  // namespace
}  // namespace game
