/*
 * Drives the hand-over manager through a station visit on the objects the fixture provides. Each
 * test sets the starting state by hand, calls the manager directly or lets the additive-scene
 * controller open and close a scene, and then reads which objects are shown and what the manager
 * still holds. Close news is handled at the end of a frame, so the scene tests run a few frames
 * before they check. Objects a test expects to stay hidden or to be shown are first put in a known
 * state, so the result can only come from the step under test.
 */
#include "orders/station/tuning_manager.hpp"

#include <gtest/gtest.h>

#include "cars/parts/detail_view.hpp"
#include "engine/base/log.hpp"
#include "orders/station/station_test_fixture.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game::testing {
namespace {

class HandOver : public StationTest {};

TEST_F(HandOver, ThePanelBindsOnlyTheVisitsActionsAndMarksADamagedCar) {
    struct Case {
        const char* name;
        std::vector<Detail> breaks;
        bool marked;
    };
    // The mark follows the break kind alone: the hood that is missing but has `EBreak::None`
    // leaves the marker off.
    const std::vector<Case> cases = {
        {"sound", {}, false},
        {"missing only", {{"hood", EBreak::None, true}}, false},
        {"to repair", {{"hood", EBreak::Repair, false}}, true},
        {"to replace", {{"door_l", EBreak::Replacement, true}}, true},
    };
    int earlier = 0;
    // Added once before the loop, so it must be gone by the first pass and stay gone through all
    // four.
    repairBtn->onClick.AddListener([&] { ++earlier; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int repairs = 0, tunings = 0, returns = 0;
        // The actions capture this pass's counters by reference; the next pass relies on the
        // manager dropping them before the buttons are invoked again.
        manager->ShowLiftActionPanel([&] { ++repairs; }, [&] { ++tunings; }, [&] { ++returns; }, c.breaks);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(notification->ActiveSelf(), c.marked);
        repairBtn->onClick.Invoke();
        tuningBtn->onClick.Invoke();
        returnBtn->onClick.Invoke();
        EXPECT_EQ(repairs, 1);
        EXPECT_EQ(tunings, 1);
        EXPECT_EQ(returns, 1);
        manager->HideLiftActionPanel();
        EXPECT_FALSE(panel->ActiveSelf());
    }
    EXPECT_EQ(earlier, 0) << "listeners from before the panel opened are removed";
}

TEST_F(HandOver, PlayerDataHidesTheInterfaceAndTheBodyAndShowsAgainOnlyWhatItHid) {
    engine::GameObject* tutorialPanel = Object("Tutorial Panel");
    manager->TutorialPanel = tutorialPanel;
    struct Case {
        const char* name;
        bool inCar;         // getting in switches the walking body off
        bool tutorialOpen;  // the tutorial panel shows only while a stage runs
        int hidings;        // each scene close of the visit hides again
    };
    // The last case hides three times: the second and third calls find everything already hidden
    // and must not overwrite what the first one remembered.
    const Case cases[] = {
        {"on foot, tutorial running", false, true, 1},
        {"in his car", true, true, 1},
        {"tutorial finished", false, false, 1},
        {"in his car after two scene closes", true, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the state before the visit. `inCar` true means the body is already off, so the
        // first hiding has nothing to remember for it.
        playerObject->SetActive(!c.inCar);
        tutorialPanel->SetActive(c.tutorialOpen);
        manager->ShowLiftActionPanel({}, {}, {}, {});
        for (int i = 0; i < c.hidings; ++i) manager->OffPlayerData();
        EXPECT_FALSE(mainUI->ActiveSelf());
        EXPECT_FALSE(playerUI->ActiveSelf());
        EXPECT_FALSE(playerObject->ActiveSelf());
        EXPECT_FALSE(tutorialPanel->ActiveSelf());
        EXPECT_TRUE(panel->ActiveSelf());

        manager->OnPlayerData();
        EXPECT_TRUE(mainUI->ActiveSelf());
        EXPECT_TRUE(playerUI->ActiveSelf());
        EXPECT_EQ(playerObject->ActiveSelf(), !c.inCar) << "a player in his car is not put beside it";
        EXPECT_EQ(tutorialPanel->ActiveSelf(), c.tutorialOpen);
        EXPECT_FALSE(panel->ActiveSelf());

        // The first showing has used up the record, so a repeated call must not switch on a body
        // that was off from the start.
        manager->OnPlayerData();
        EXPECT_EQ(playerObject->ActiveSelf(), !c.inCar) << "a second showing shows nothing more";
    }
}

// `BeginTuning` is not called here, so the close reaches a manager without a car, as when a scene
// is opened from somewhere other than the station.
TEST_F(HandOver, ACloseWithNoStationCarHeldChangesNothing) {
    notification->SetActive(false);
    auto* controller = AdaptiveSceneController::GetOrCreate();
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    W().RunFrames(2);
    // Hidden before the close, so an interface shown by the close handler would be noticed.
    manager->OffPlayerData();
    controller->CloseAdaptiveScene(true);
    W().RunFrames(3);
    EXPECT_FALSE(playerUI->ActiveSelf()) << "the manager did not take over the player's interface";
    EXPECT_FALSE(notification->ActiveSelf());
}

TEST_F(HandOver, ATuningCloseNeitherWipesTheFittingNorCountsAsARepair) {
    engine::GameObject* car = MakeCar("bmw", "car-6");
    auto* owned = car->GetComponent<OwnedCarComponent>();
    owned->Breakdowns = {{"hood", EBreak::Repair, false}};
    W().RunFrames(1);
    const std::vector<DetailView*> parts = car->GetComponent<CarSelector>()->Details();
    // Stores a fitting first and reads it back as the baseline; only the number of stored parts is
    // compared after the close.
    TuningCarStorage::SaveDetails_OwnedCar("car-6", parts);
    const auto before = TuningCarStorage::LoadDetails_OwnedCar("car-6");
    manager->BeginTuning(*car, true);
    // The identifier is set separately from the car, because the stored fitting is looked up by
    // it.
    manager->CarId = "car-6";
    manager->SetInitialBreakdowns(&owned->Breakdowns);
    // Lowered by hand, so the marker seen at the end must have been raised by the close.
    notification->SetActive(false);

    auto* controller = AdaptiveSceneController::GetOrCreate();
    ASSERT_TRUE(controller->LoadTuningScene("TuningScene", SendAddScene{"bmw", true, nullptr, nullptr}, true));
    W().RunFrames(2);
    // Capturing starts after the scene is loaded, so only lines logged from the close onward
    // count.
    engine::LogCapture log;
    controller->CloseTuningScene(true);
    W().RunFrames(3);
    EXPECT_EQ(TuningCarStorage::LoadDetails_OwnedCar("car-6").size(), before.size()) << "kept as it was";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "ReportTaskProgress")) << "a tuning run is no repair";
    EXPECT_TRUE(notification->ActiveSelf()) << "the hood still needs a repair";
    EXPECT_FALSE(playerUI->ActiveSelf()) << "back at the station's panel";
}

TEST_F(HandOver, TheGarageLoadedAgainHandsItsPanelToTheRunningManager) {
    engine::GameObject* newPanel = Object("Lift Panel (reloaded)");
    engine::Button* newRepair = NewButton("Repair (reloaded)");
    engine::GameObject* copyObject = Object("Tuning Manager (reloaded)");
    // The object stays inactive until the copy's panel and button are set, so the copy already
    // carries them when it is activated.
    copyObject->SetActive(false);
    auto* copy = copyObject->AddComponent<TuningManager>();
    copy->liftActionPanel = newPanel;
    copy->repairButton = newRepair;
    copyObject->SetActive(true);
    W().RunFrames(1);

    EXPECT_EQ(TuningManager::Instance(), manager);
    EXPECT_EQ(W().Find("Tuning Manager (reloaded)"), nullptr) << "the copy goes";
    EXPECT_EQ(manager->liftActionPanel.Get(), newPanel);
    EXPECT_EQ(manager->repairButton.Get(), newRepair);
    // Taking over the new panel also hides it, since no visit is running.
    EXPECT_FALSE(newPanel->ActiveSelf());
}

TEST_F(HandOver, ReleasingForgetsTheCarItsIdAndItsDamage) {
    engine::GameObject* car = MakeCar("bmw", "car-5");
    manager->BeginTuning(*car, false);
    manager->CarId = "car-5";
    const std::vector<Detail> damage = {{"hood", EBreak::Repair, false}};
    manager->SetInitialBreakdowns(&damage);
    // Makes sure a car is really held, otherwise the check after the release would pass without
    // proving anything.
    ASSERT_NE(manager->_carComponent.Get(), nullptr);
    manager->ReleaseHandOver();
    EXPECT_EQ(manager->_carComponent.Get(), nullptr);
    EXPECT_TRUE(manager->CarId.empty());
    EXPECT_FALSE(manager->GetInitialBreakdowns().has_value());
}

}  // namespace
}  // namespace game::testing
