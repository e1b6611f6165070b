/*
 * Checks the level counter and the money and resource store in a headless world. Each test builds
 * its component through MakeLevels or MakeInventory, calls it directly, and compares the fields,
 * texts, slider, events or preferences that result. Two tests also restart the world and build the
 * component again, which shows what was stored and not merely held in memory.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/game_components.hpp"
#include "orders/progress/player_inventory.hpp"
#include "orders/progress/player_level_manager.hpp"

namespace game {
namespace {

class PlayerProgressTest : public ::testing::Test {
protected:
    PlayerProgressTest() {
        engine::RegisterUiComponents();
        RegisterGameComponents();
    }

    PlayerLevelManager* MakeLevels() {
        engine::GameObject* go = w().CreateObject("Levels");
        // The object stays off while its fields are filled, because Awake runs on activation and
        // already uses the thresholds, panel, text and slider.
        go->SetActive(false);
        auto* levels = go->AddComponent<PlayerLevelManager>();
        levels->xpThresholds = {100, 200};
        // The panel and slider are kept in the fixture for the checks; a second call after a
        // restart points them at the new world's objects.
        panel = w().CreateObject("LevelUp");
        levels->levelUpPanel = panel;
        levels->levelTextUI = w().CreateObject("LevelText")->AddComponent<engine::Text>();
        slider = w().CreateObject("Slider")->AddComponent<engine::Slider>();
        levels->xpSlider = slider;
        go->SetActive(true);
        return levels;
    }

    PlayerInventory* MakeInventory() {
        engine::GameObject* go = w().CreateObject("Inventory");
        go->SetActive(false);
        auto* inventory = go->AddComponent<PlayerInventory>();
        inventory->MoneyText = {w().CreateObject("Money")->AddComponent<engine::Text>()};
        go->SetActive(true);
        // One frame lets Start run, which reads the balance and fills the text.
        w().RunFrames(1);
        return inventory;
    }

    engine::World& w() { return hw.GetWorld(); }
    engine::testing::HeadlessWorld hw;
    engine::GameObject* panel = nullptr;
    engine::Slider* slider = nullptr;
};

TEST_F(PlayerProgressTest, OneAdditionPassesSeveralLevelsAndTheTopLevelShowsAFullBar) {
    PlayerLevelManager* levels = MakeLevels();
    EXPECT_FALSE(panel->ActiveSelf()) << "the level-up panel starts hidden";
    EXPECT_FLOAT_EQ(slider->MaxValue(), 100.f);
    levels->AddXP(0);
    levels->AddXP(-5);
    EXPECT_EQ(levels->currentXP, 0);
    EXPECT_FALSE(w().Prefs().HasKey(PlayerLevelManager::PREF_LEVEL)) << "ignored amounts save nothing";

    // 350 pays 100 and then 200, which leaves 50 at level 3, the top of a table with two entries.
    levels->AddXP(350);
    EXPECT_EQ(levels->currentLevel, 3);
    EXPECT_EQ(levels->currentXP, 50);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(levels->levelTextUI.Get()->GetText(), "Level: 3");
    EXPECT_FLOAT_EQ(slider->Value(), slider->MaxValue()) << "a full bar at the top level";
    // No threshold applies any more, so the whole amount is added: 50 + 1000 = 1050.
    levels->AddXP(1000);
    EXPECT_EQ(levels->currentLevel, 3) << "experience keeps growing at the top without effect";
    EXPECT_EQ(levels->currentXP, 1050);

    // AddXP saves after each accepted amount, so the new manager finds level 3 and 1050 without a
    // separate save call here.
    hw.Restart();
    PlayerLevelManager* again = MakeLevels();
    EXPECT_EQ(again->currentLevel, 3);
    EXPECT_EQ(again->currentXP, 1050);
}

TEST_F(PlayerProgressTest, AFirstStartWritesTheStartingBalanceOnce) {
    PlayerInventory* inventory = MakeInventory();
    EXPECT_EQ(inventory->Money(), 200);
    EXPECT_EQ(inventory->MoneyText[0].Get()->GetText(), "200");
    inventory->AddMoney(50);
    hw.Restart();
    PlayerInventory* again = MakeInventory();
    // 200 + 50 = 250; a second grant of the starting money would show 200 here.
    EXPECT_EQ(again->Money(), 250) << "a later start keeps the stored balance";
}

TEST_F(PlayerProgressTest, TheSecondWalletNeverGoesBelowZero) {
    PlayerInventory* inventory = MakeInventory();
    std::vector<int> balances;
    inventory->OnMoneyChanged.Add([&](int b) { balances.push_back(b); });
    // Starting from 200, paying 150 leaves 50. The next three steps are refused: 51 is more than
    // the balance, and the other two amounts are negative. Paying exactly 50 is allowed and
    // reaches 0.
    const struct {
        bool reduce;
        int delta;
        int balance;
    } steps[] = {
        {true, 150, 50}, {true, 51, 50}, {true, -10, 50}, {false, -80, 50}, {true, 50, 0}, {false, 5, 5},
    };
    for (const auto& s : steps) {
        if (s.reduce) inventory->ReduceMoney(s.delta);
        else inventory->AddMoney(s.delta);
        EXPECT_EQ(inventory->Money(), s.balance) << s.delta;
        // The preference has to match after every step, without a frame or an explicit save in
        // between.
        EXPECT_EQ(w().Prefs().GetInt(PlayerInventory::MoneyKey), s.balance) << s.delta;
    }
    EXPECT_EQ(balances, (std::vector<int>{50, 0, 5})) << "refusals raise nothing";
}

TEST_F(PlayerProgressTest, ResourcesCountUpAndDownAndVanishAtZero) {
    PlayerInventory* inventory = MakeInventory();
    std::vector<std::pair<std::string, int>> changes;
    inventory->OnResourceChanged.Add([&](const std::string& k, int n) { changes.emplace_back(k, n); });
    EXPECT_EQ(inventory->AddResource("bolt", 0), 0);
    EXPECT_TRUE(changes.empty()) << "a count of 0 raises nothing";
    EXPECT_EQ(inventory->AddResource("bolt", 3), 3);
    // With 3 held and 5 asked for, the result is the 3 actually removed, and the emptied entry
    // leaves the map.
    EXPECT_EQ(inventory->RemoveResource("bolt", 5), 3);
    EXPECT_EQ(inventory->GetCount("bolt"), 0);
    EXPECT_TRUE(inventory->Resources().empty());
    EXPECT_EQ(inventory->RemoveResource("bolt", 1), 0);
    // Only two changes are expected: the addition, and the removal that reports 0. Removing from
    // an absent key adds no third.
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, int>>{{"bolt", 3}, {"bolt", 0}}));
}

}  // namespace
}  // namespace game
