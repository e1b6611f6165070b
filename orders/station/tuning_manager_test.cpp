#include "orders/station/tuning_manager.hpp"

#include <gtest/gtest.h>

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
    const std::vector<Case> cases = {
        {"sound", {}, false},
        {"missing only", {{"hood", EBreak::None, true}}, false},
        {"to repair", {{"hood", EBreak::Repair, false}}, true},
        {"to replace", {{"door_l", EBreak::Replacement, true}}, true},
    };
    int earlier = 0;
    repairBtn->onClick.AddListener([&] { ++earlier; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int repairs = 0, tunings = 0, returns = 0;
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

TEST_F(HandOver, PlayerDataHidesAndShowsTheInterfaceAndTheBody) {
    manager->ShowLiftActionPanel({}, {}, {}, {});
    manager->OffPlayerData();
    EXPECT_FALSE(mainUI->ActiveSelf());
    EXPECT_FALSE(playerUI->ActiveSelf());
    EXPECT_FALSE(playerObject->ActiveSelf());
    EXPECT_TRUE(panel->ActiveSelf());
    manager->OnPlayerData();
    EXPECT_TRUE(mainUI->ActiveSelf());
    EXPECT_TRUE(playerUI->ActiveSelf());
    EXPECT_TRUE(playerObject->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(HandOver, ACloseWithNoStationCarHeldChangesNothing) {
    notification->SetActive(false);
    auto* controller = AdaptiveSceneController::GetOrCreate();
    ASSERT_TRUE(controller->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    W().RunFrames(2);
    manager->OffPlayerData();
    controller->CloseAdaptiveScene(true);
    W().RunFrames(3);
    EXPECT_FALSE(playerUI->ActiveSelf()) << "the manager did not take over the player's interface";
    EXPECT_FALSE(notification->ActiveSelf());
}

TEST_F(HandOver, TheGarageLoadedAgainHandsItsPanelToTheRunningManager) {
    engine::GameObject* newPanel = Object("Lift Panel (reloaded)");
    engine::Button* newRepair = NewButton("Repair (reloaded)");
    engine::GameObject* copyObject = Object("Tuning Manager (reloaded)");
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
    EXPECT_FALSE(newPanel->ActiveSelf());
}

TEST_F(HandOver, ReleasingForgetsTheCarItsIdAndItsDamage) {
    engine::GameObject* car = MakeCar("bmw", "car-5");
    manager->BeginTuning(*car, false);
    manager->CarId = "car-5";
    const std::vector<Detail> damage = {{"hood", EBreak::Repair, false}};
    manager->SetInitialBreakdowns(&damage);
    ASSERT_NE(manager->_carComponent.Get(), nullptr);
    manager->ReleaseHandOver();
    EXPECT_EQ(manager->_carComponent.Get(), nullptr);
    EXPECT_TRUE(manager->CarId.empty());
    EXPECT_FALSE(manager->GetInitialBreakdowns().has_value());
}

}  // namespace
}  // namespace game::testing
