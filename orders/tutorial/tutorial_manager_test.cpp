/*
 * Runs the tutorial manager, and at the end the world-target follower, in a headless world. The
 * fixture subscribes to the hooks, except the waypoint marker, and writes their calls into one
 * list, so a test can compare the order of entry actions. MakeTutorial builds a manager with its
 * stages and runs it past the delayed entry, Finish ends the current stage in the way it asks, and
 * Saved and Complete read the preference store. Progress lives in that store, so destroying a
 * manager and making another in the same world plays the part of leaving the game and resuming it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/input/key.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/game_components.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "orders/tutorial/tutorial_ui_manager.hpp"
#include "orders/tutorial/world_target_ui_follower.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {
namespace {

// Tuning sets neither isGarage nor isRepair, so its stages run without numbered entry actions.
enum class Kind { Garage, Repair, Tuning };

/// How a stage of the test tutorials is finished: its clicks, or an external trigger.
struct StageSpec {
    int clicks;  // 0 = finished by an external trigger
};

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        engine::RegisterUiComponents();
        RegisterGameComponents();
        hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
        TutorialHooks::SpawnTutorialSetup().Add([this] { hooks.push_back("setup1"); });
        TutorialHooks::SpawnTutorialSetup2().Add([this] { hooks.push_back("setup2"); });
        TutorialHooks::TutorialZonesDone().Add([this] { hooks.push_back("zones done"); });
        // acceptItems is read when the grant arrives, so a test can change the answer between two
        // tutorials.
        TutorialHooks::GrantItem().Add([this](TutorialItemGrant& g) {
            hooks.push_back("grant " + g.key);
            g.accepted = acceptItems;
        });
        TutorialHooks::Route().Add([this](const TutorialRouteRequest& r) {
            // A null destination is the request to stop, logged as its own entry so that the order
            // of starts and stops can be checked.
            hooks.push_back(r.destination ? "route " + r.destination->GetGameObject().Name() : "route off");
        });
    }

    // The repair key has to equal TutorialManager::kRepairStageKey, because the shortcut for
    // resumed repair runs compares the key and not isRepair.
    static const char* StageKey(Kind kind) {
        return kind == Kind::Garage ? "TutorialStage" : kind == Kind::Repair ? "TutorialStage_Repair" : "TutorialStage_Tuning";
    }
    // A separate key for every kind lets one tutorial finish while the others stay open.
    static const char* CompleteKey(Kind kind) {
        return kind == Kind::Garage ? "Tutorial_Complete"
                                    : kind == Kind::Repair ? "Tutorial_Complete_Repair" : "Tutorial_Complete_Tuning";
    }

    // Panels start switched off, so finding one on later shows that the tutorial opened it.
    engine::GameObject* Hidden(const std::string& name) {
        engine::GameObject* go = w().CreateObject(name);
        go->SetActive(false);
        return go;
    }

    /// A tutorial as its scene sets it up; entered three frames after its scene starts.
    TutorialManager* MakeTutorial(Kind kind, const std::vector<StageSpec>& specs, bool run = true) {
        engine::GameObject* go = w().CreateObject(std::string("Tutorial ") + StageKey(kind));
        // Kept inactive until the fields are filled in, since Awake reads the keys and the panels.
        go->SetActive(false);
        auto* t = go->AddComponent<TutorialManager>();
        t->isGarage = kind == Kind::Garage;
        t->isRepair = kind == Kind::Repair;
        t->PrefsStageKey = StageKey(kind);
        t->PrefsCompleteKey = CompleteKey(kind);
        t->KeyItem = "garage_key";
        t->descriptionPanel = Hidden("Description");
        t->descTextComponent = w().CreateObject("DescText")->AddComponent<engine::Text>();
        t->InventoryPanel = Hidden("Inventory");
        t->MiniMapPanel = Hidden("MiniMap");
        t->MoneyCounter = Hidden("Money");
        t->UpperRightPanel = Hidden("UpperRight");
        t->LowerRightPanel = Hidden("LowerRight");
        t->QuestPanel = Hidden("QuestPanel");
        t->StartePackPanel = Hidden("StartePack");
        t->ForkLiftBTN = Hidden("ForkLift");
        // The zones start switched on, the opposite of the panels, because the tutorial's part is
        // to hide them.
        t->Zone_1 = w().CreateObject("Zone1");
        t->Zone_2 = w().CreateObject("Zone2");
        t->UpperRightPanel_Repair = Hidden("UpperRightRepair");
        for (std::size_t i = 0; i < specs.size(); ++i) {
            TutorialStage stage;
            stage.stageName = "stage " + std::to_string(i);
            stage.descriptionText = TranslatableString({{"en", "Step " + std::to_string(i)}, {"ru", "Шаг"}});
            stage.targetObject = w().CreateObject("Target " + std::to_string(i));
            // Only 0 means a trigger. A negative count still makes a click stage with a button,
            // which is how the lower limit of requiredClicks gets tested.
            if (specs[i].clicks == 0) {
                stage.waitForExternalTrigger = true;
            } else {
                stage.requiredClicks = specs[i].clicks;
                stage.interactionButton = w().CreateObject("Button " + std::to_string(i))->AddComponent<engine::Button>();
            }
            t->stages.push_back(std::move(stage));
        }
        go->SetActive(true);
        // Four frames cover the three frame ends that DelayedEntry waits for. With run false the
        // caller can still set fields that Start reads, such as the player, and then runs the
        // frames itself.
        if (run) w().RunFrames(4);
        return t;
    }

    /// Finishes the current stage the way it asks, after checking the other way is refused.
    void Finish(TutorialManager& t) {
        const int at = t.currentStageIndex;
        TutorialStage& stage = t.stages.at(static_cast<std::size_t>(at));
        if (stage.waitForExternalTrigger) {
            t.ExternalTrigger();
            return;
        }
        // A click stage has to refuse the trigger first. A failed ASSERT leaves only this
        // function, so the calling test goes on to its own checks.
        t.ExternalTrigger();
        ASSERT_EQ(t.currentStageIndex, at) << "a click stage ignores the trigger";
        // For 3 required clicks the loop presses twice and expects no move, and the press after it
        // is the third. For -2 the loop does not run and a single press finishes the stage.
        for (int c = 1; c < std::max(1, stage.requiredClicks); ++c) {
            stage.interactionButton.Get()->Press();
            ASSERT_EQ(t.currentStageIndex, at) << "click " << c << " of " << stage.requiredClicks;
        }
        stage.interactionButton.Get()->Press();
    }

    // The default of -1 tells a stage that was not saved from a saved stage 0.
    int Saved(Kind kind) { return w().Prefs().GetInt(StageKey(kind), -1); }
    bool Complete(Kind kind) { return w().Prefs().GetInt(CompleteKey(kind), 0) == 1; }
    // An empty handle counts as not shown.
    bool Shown(const engine::Handle<engine::GameObject>& h) { return h.Get() && h.Get()->ActiveSelf(); }

    engine::World& w() { return hw.GetWorld(); }
    engine::testing::HeadlessWorld hw;
    std::vector<std::string> hooks;
    bool acceptItems = true;
};

/// 32 garage stages: every entry action has its stage.
std::vector<StageSpec> GarageStages() {
    // Stages wait for a trigger unless a line below gives them clicks.
    std::vector<StageSpec> specs(32, StageSpec{0});
    for (int i : {2, 3, 9, 16, 20, 25}) specs[static_cast<std::size_t>(i)] = StageSpec{1};
    specs[4] = StageSpec{3};
    specs[10] = StageSpec{-2};  // below 1 counts as 1
    return specs;
}

// Plays the garage list from stage 0 to completion, checking the saved index, the click count and
// the opened panels after every step, and the whole order of hook calls at the end.
TEST_F(TutorialTest, GarageStagesFinishByTheirClicksOrTriggersAndSaveEachEntry) {
    TutorialManager* t = MakeTutorial(Kind::Garage, GarageStages());
    ASSERT_EQ(t->currentStageIndex, 0);
    EXPECT_EQ(TutorialManager::Instance(), t);
    EXPECT_EQ(Saved(Kind::Garage), 0) << "the first entry is saved";
    EXPECT_TRUE(Shown(t->descriptionPanel));
    EXPECT_EQ(t->descTextComponent.Get()->GetText(), "Step 0");

    // Panels are listed under the stage whose entry opens them, so the loop looks for them right
    // after finishing the stage before.
    const struct {
        int stage;
        std::vector<const char*> panelsOn;
    } hud[] = {{1, {"Inventory"}}, {5, {"MiniMap"}}, {6, {"ForkLift"}}, {16, {"Money"}}, {17, {"StartePack", "UpperRight"}}};
    for (int stage = 0; stage < t->StageCount(); ++stage) {
        ASSERT_EQ(t->currentStageIndex, stage);
        Finish(*t);
        EXPECT_EQ(Saved(Kind::Garage), stage + 1) << "the index is saved at every entry";
        EXPECT_EQ(t->clickCount, 0) << "clicks restart with every stage";
        for (const auto& h : hud) {
            if (h.stage != stage + 1) continue;
            for (const char* name : h.panelsOn) EXPECT_TRUE(w().Find(name)) << name << " at stage " << h.stage;
        }
    }
    // In stage order: 0 places the first zone, 1 grants the key, 5 and 6 start and stop a route,
    // 12 and 15 do so again, 21 places the second zone, 22 stops the route, 30 and 31 are the last
    // pair, and completion comes after them.
    EXPECT_EQ(hooks, (std::vector<std::string>{"setup1", "grant garage_key", "route Target 5", "route off",
                                               "route Target 12", "route off", "setup2", "route off",
                                               "route Target 30", "route off", "zones done"}));
    EXPECT_TRUE(Complete(Kind::Garage));
    // EnterStage saves the index before it finds that no stage 32 exists and completes the
    // tutorial.
    EXPECT_EQ(Saved(Kind::Garage), 32) << "the index past the last stage is saved too";
    EXPECT_TRUE(Shown(t->QuestPanel));
    EXPECT_TRUE(Shown(t->LowerRightPanel));
    EXPECT_FALSE(Shown(t->Zone_1));
    EXPECT_FALSE(Shown(t->Zone_2));
    EXPECT_FALSE(Shown(t->descriptionPanel));
    t->ExternalTrigger();
    EXPECT_EQ(t->currentStageIndex, 32) << "a trigger after the last stage does nothing";
}

// Both kinds start at stage 0, so the repair shortcut, which is tested only when a run is resumed,
// does not cut the 16 stages short.
TEST_F(TutorialTest, RepairAndTuningStagesRunTheirOwnTablesAndOnlyHideTheirPanelAtTheEnd) {
    for (Kind kind : {Kind::Repair, Kind::Tuning}) {
        std::vector<StageSpec> specs(16, StageSpec{0});
        specs[1] = specs[7] = StageSpec{2};
        TutorialManager* t = MakeTutorial(kind, specs);
        // Made after the tutorial has entered stage 0 but before stage 6, which shows that the
        // arrow is looked up on entry and not when the tutorial is created.
        engine::GameObject* arrow = w().CreateObject("vfx_HealthPotionIcon01_Radiator_inside");
        for (int stage = 0; stage < 16; ++stage) {
            ASSERT_EQ(t->currentStageIndex, stage);
            if (kind == Kind::Repair && stage == 6) {
                EXPECT_EQ(t->stages[6].Arrow.Get(), arrow);
            }
            Finish(*t);
            EXPECT_EQ(Saved(kind), stage + 1);
        }
        EXPECT_TRUE(Complete(kind));
        EXPECT_EQ(Shown(t->UpperRightPanel_Repair), kind == Kind::Repair) << "repair stage 15 shows its panel";
        EXPECT_FALSE(Shown(t->QuestPanel)) << "only the garage tutorial opens the garage HUD";
        EXPECT_FALSE(Shown(t->descriptionPanel));
        // Removed before the next round, which creates an arrow of the same name.
        w().Destroy(arrow);
        w().Destroy(&t->GetGameObject());
        w().RunFrames(1);
    }
    EXPECT_FALSE(Complete(Kind::Garage));
    // The zones event belongs to the garage ending, so neither of these two completions may raise
    // it.
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "zones done"), 0);
}

// Covers the clamp, the restored panels and the repair shortcut. Resuming at 17 gets four panels
// from RestorePassedHud and the starter panel from the entry action of 17 itself; a saved 99
// becomes 31, whose entry does not open that one, so it is not expected there.
TEST_F(TutorialTest, ARunResumesFromTheSavedIndex) {
    const struct {
        Kind kind;
        int saved;
        int entered;  // -1: completed at once without entering a stage
        std::vector<const char*> hudOn;
    } cases[] = {
        {Kind::Garage, 17, 17, {"Inventory", "MiniMap", "Money", "UpperRight", "StartePack"}},
        {Kind::Garage, 5, 5, {"Inventory", "MiniMap"}},
        {Kind::Garage, 99, 31, {"Inventory", "MiniMap", "Money", "UpperRight"}},  // a shorter list: its last stage
        {Kind::Repair, 2, 2, {}},
        {Kind::Repair, 3, -1, {}},  // the repair shortcut
        {Kind::Repair, 9, -1, {}},
        {Kind::Tuning, 9, 9, {}},
    };
    for (const auto& c : cases) {
        // Clears the completion flag left by an earlier case. Otherwise the repair run saved at 9
        // would count as finished before the shortcut could be tested.
        w().Prefs().DeleteAll();
        w().Prefs().SetInt(StageKey(c.kind), c.saved);
        TutorialManager* t = MakeTutorial(c.kind, GarageStages());
        if (c.entered < 0) {
            EXPECT_TRUE(Complete(c.kind)) << c.saved;
            // The shortcut calls CompleteTutorial directly, so EnterStage does not overwrite the
            // saved index.
            EXPECT_EQ(Saved(c.kind), c.saved) << "completed without entering a stage";
            EXPECT_EQ(TutorialManager::CurrentStage(), -1);
        } else {
            EXPECT_EQ(t->currentStageIndex, c.entered) << c.saved;
            EXPECT_EQ(Saved(c.kind), c.entered) << c.saved;
            EXPECT_FALSE(Complete(c.kind)) << c.saved;
        }
        for (const char* name : c.hudOn) EXPECT_TRUE(w().Find(name)) << name << " resumed at " << c.saved;
        w().Destroy(&t->GetGameObject());
        w().RunFrames(1);
    }
}

// Three runs resume at stage 1, where the key is given. The first offer is refused and leaves no
// flag, the second is accepted and sets it, and the third makes no offer, so the count goes 1, 2,
// 2.
TEST_F(TutorialTest, TheKeyItemIsGivenOnceAcrossResumes) {
    w().Prefs().SetInt("TutorialStage", 1);
    acceptItems = false;  // no inventory in the scene yet
    TutorialManager* t = MakeTutorial(Kind::Garage, GarageStages());
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "grant garage_key"), 1);
    w().Destroy(&t->GetGameObject());
    w().RunFrames(1);

    acceptItems = true;
    t = MakeTutorial(Kind::Garage, GarageStages());
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "grant garage_key"), 2) << "not taken before: offered again";
    w().Destroy(&t->GetGameObject());
    w().RunFrames(1);
    MakeTutorial(Kind::Garage, GarageStages());
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "grant garage_key"), 2) << "taken once: never again";
}

// Tries the ways into a stage one after another on a finished tutorial and expects the index, the
// saved value and the hook list to stay as they were.
TEST_F(TutorialTest, ACompletedTutorialIsNeverEnteredAgain) {
    // With developer mode on, the setting cannot be what stops the skip key further down, so the
    // test depends on the completion check.
    hw.AddFile("resources/DeveloperSettings.json", R"({"DeveloperMode": true})");
    w().Prefs().SetInt("Tutorial_Complete", 1);
    w().Prefs().SetInt("TutorialStage", 4);
    TutorialManager* t = MakeTutorial(Kind::Garage, GarageStages());
    EXPECT_TRUE(Shown(t->InventoryPanel)) << "a completed garage tutorial opens the whole HUD when created";
    EXPECT_TRUE(Shown(t->QuestPanel));
    EXPECT_FALSE(Shown(t->Zone_1));
    EXPECT_EQ(TutorialManager::CurrentStage(), -1);
    // Stage 4 is the saved index and 0 and 31 are the ends of the list; none of them counts once
    // the flag is set.
    for (int stage : {0, 4, 31}) EXPECT_FALSE(TutorialManager::TriggerAt(stage));
    // Passing the manager's own index gets past the stage comparison, which leaves the completion
    // check to refuse the call.
    t->OnClickExternal(t->currentStageIndex);
    t->EnterStage(2);
    t->ExternalTrigger();
    w().Input().OnKeyDown(engine::Key::O);
    w().RunFrames(2);
    EXPECT_EQ(t->currentStageIndex, t->StageCount());
    // The saved 4 stays although the index in memory is now 32: Start moves only the latter for a
    // finished tutorial.
    EXPECT_EQ(Saved(Kind::Garage), 4) << "nothing re-entered, nothing saved";
    EXPECT_TRUE(hooks.empty()) << "no entry action ran again";
}

TEST_F(TutorialTest, TheDebugSkipKeyNeedsTheDeveloperSetting) {
    for (bool developer : {false, true}) {
        hw.AddFile("resources/DeveloperSettings.json", developer ? R"({"DeveloperMode": true})" : "{}");
        // The settings file is replaced in each round, so content cached from the round before has
        // to go.
        w().GetContent().ClearCache();
        w().Prefs().DeleteAll();
        // Two trigger stages, so that one skip lands on stage 1 and does not complete the
        // tutorial.
        TutorialManager* t = MakeTutorial(Kind::Tuning, {StageSpec{0}, StageSpec{0}});
        w().Input().OnKeyDown(engine::Key::O);
        w().RunFrames(1);
        // Released again so that the next round's key down is a new press.
        w().Input().OnKeyUp(engine::Key::O);
        w().RunFrames(1);
        EXPECT_EQ(t->currentStageIndex, developer ? 1 : 0) << developer;
        w().Destroy(&t->GetGameObject());
        w().RunFrames(1);
    }
}

// Walks stages 0 to 4 with a mix of matching and wrong calls, each followed by a check of the
// index.
TEST_F(TutorialTest, StageNumberedCallsOnlyActAtTheirStage) {
    TutorialManager* t = MakeTutorial(Kind::Garage, GarageStages());
    EXPECT_FALSE(TutorialManager::TriggerAt(1));
    EXPECT_EQ(t->currentStageIndex, 0);
    EXPECT_TRUE(TutorialManager::TriggerAt(0));
    // Stage 1 also waits for a trigger, so this moves on to stage 2, the first that wants a click.
    t->ExternalTrigger();
    ASSERT_EQ(t->currentStageIndex, 2);
    t->ExternalTrigger();
    EXPECT_EQ(t->currentStageIndex, 2) << "a trigger while the stage waits for clicks changes nothing";
    t->stages[2].interactionButton.Get()->Press();
    ASSERT_EQ(t->currentStageIndex, 3);
    t->OnClickExternal(2);
    EXPECT_EQ(t->currentStageIndex, 3) << "OnClickExternal(2) at stage 3 does nothing";
    // Stage 3 is a click stage, and OnClickExternal works only where a trigger is awaited, so the
    // flag is added for the last step.
    t->stages[3].waitForExternalTrigger = true;
    t->OnClickExternal(3);
    EXPECT_EQ(t->currentStageIndex, 4);
}

// Only a saved index of 0 moves the player. With 2 saved, the body stays at the origin where it
// was created.
TEST_F(TutorialTest, AFirstRunPutsThePlayerAtTheStartPointAndAResumedRunDoesNot) {
    for (int saved : {0, 2}) {
        w().Prefs().SetInt("TutorialStage_Tuning", saved);
        engine::GameObject* body = w().CreateObject("Player");
        engine::GameObject* start = w().CreateObject("Start");
        start->GetTransform().SetPosition({5.f, 0.f, 7.f});
        // Not run yet, because Start reads player and startPoint, which are set just below.
        TutorialManager* t = MakeTutorial(Kind::Tuning, GarageStages(), false);
        t->player = &body->GetTransform();
        t->startPoint = &start->GetTransform();
        w().RunFrames(4);
        EXPECT_EQ(body->GetTransform().Position(), saved == 0 ? glm::vec3(5.f, 0.f, 7.f) : glm::vec3(0.f)) << saved;
        w().Destroy(&t->GetGameObject());
        w().RunFrames(1);
    }
}

// Follows the instance through its holders: the garage manager, the repair manager that wakes
// later, the garage manager again after the event, and none once it is destroyed.
TEST_F(TutorialTest, TheGarageManagerTakesTheInstanceBackWhenAnAdditiveSceneCloses) {
    TutorialManager* garage = MakeTutorial(Kind::Garage, GarageStages());
    engine::GameObject* uiGo = w().CreateObject("FirstUI");
    // Added after the garage tutorial was entered, so it is the delayed entry of the repair
    // tutorial that hides the pack.
    auto* ui = uiGo->AddComponent<TutorialUIManager>();
    engine::GameObject* pack = w().CreateObject("Pack");
    ui->FirstUIPack = {pack};
    TutorialManager* repair = MakeTutorial(Kind::Repair, GarageStages());
    EXPECT_EQ(TutorialManager::Instance(), repair) << "the additive scene's manager takes the instance";
    EXPECT_FALSE(pack->ActiveSelf()) << "the running tutorial hides the first-launch pack";
    // The event is raised by hand while the repair manager still exists, so the instance comes
    // back through the subscription and not because its holder went away.
    AdaptiveSceneController::GetOrCreate()->OnSceneClosed.Raise(true);
    EXPECT_EQ(TutorialManager::Instance(), garage);
    w().Destroy(&garage->GetGameObject());
    w().RunFrames(1);
    // The repair manager is still alive but does not take over, since a manager claims the slot
    // only in Awake or when the garage one hears a scene close.
    EXPECT_EQ(TutorialManager::Instance(), nullptr);
    EXPECT_FALSE(TutorialManager::TriggerAt(0)) << "callers are safe in a scene without a tutorial";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Moves the target in front of the camera, behind it and back. The last step matters because
// hiding the element must not stop the follower from noticing that the target has returned.
TEST(WorldTargetUIFollowerTest, AnElementOverATargetBehindTheCameraHidesAndComesBack) {
    engine::RegisterUiComponents();
    RegisterGameComponents();
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
    // The size fixes the expected position: a target straight ahead lies at half of 800, which is
    // x = 400.
    w.Input().SetScreenSize({800, 600});
    engine::GameObject* camGo = w.CreateObject("Camera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    engine::GameObject* canvasGo = w.CreateObject("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>();
    engine::GameObject* hint = w.CreateObject("Hint");
    hint->AddComponent<engine::RectTransform>();
    hint->GetTransform().SetParent(&canvasGo->GetTransform());
    auto* label = hint->AddComponent<engine::Text>();
    engine::GameObject* target = w.CreateObject("Lift Target");
    // The camera keeps its default pose and looks along positive z, so 10 is in front of it and
    // -10 behind.
    target->GetTransform().SetPosition({0.f, 0.f, 10.f});
    auto* follower = hint->AddComponent<WorldTargetUIFollower>();
    // The target is given by name, so this has to match the object created above.
    follower->gameobjectName = "Lift Target";
    follower->worldCamera = camera;
    w.RunFrames(1);
    EXPECT_TRUE(follower->Shown());
    EXPECT_NEAR(hint->GetTransform().Position().x, 400.f, 1.f) << "placed over the target on screen";
    target->GetTransform().SetPosition({0.f, 0.f, -10.f});
    w.RunFrames(1);
    EXPECT_FALSE(follower->Shown());
    // The label is checked as well as the follower's own state, because the label is what the
    // player would see.
    EXPECT_FALSE(label->Enabled());
    target->GetTransform().SetPosition({0.f, 0.f, 10.f});
    w.RunFrames(1);
    EXPECT_TRUE(follower->Shown());
    EXPECT_TRUE(label->Enabled());
}

}  // namespace
}  // namespace game
