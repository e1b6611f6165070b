/*
 * Checks the saved order data against the preference store of a headless world. The tests write
 * through one method, or straight to a key, and read back through another, so the key names are
 * tested as well as the values.
 */
#include "frame/scene_flow/order_saves.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

class OrderSavesTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;
    OrderSaves& saves = OrderSaves::Instance();
};

TEST_F(OrderSavesTest, ResettingAnOrderKeepsAnEmptyKeyAndDropsTheStartTime) {
    saves.SaveActiveTuningOrder("order-3");
    saves.SaveOrderTime(2, 23, 50);
    EXPECT_EQ(saves.GetActiveTuningOrder(), "order-3");
    int day = -1, hour = -1, minute = -1;
    EXPECT_TRUE(saves.TryGetOrderStartTime(day, hour, minute));
    // 2 * 1440 + 23 * 60 + 50 = 2880 + 1380 + 50 = 4310 minutes.
    EXPECT_EQ(day * 1440 + hour * 60 + minute, 4310);
    saves.ResetTuningOrder();
    EXPECT_TRUE(hw->Prefs().HasKey("Active_Tuning_Order_Key"));
    EXPECT_EQ(saves.GetActiveTuningOrder(), "");
    EXPECT_FALSE(saves.TryGetOrderStartTime(day, hour, minute));
    EXPECT_EQ(day + hour + minute, 0);
}

TEST_F(OrderSavesTest, AStartTimeNeedsAllThreeKeys) {
    hw->Prefs().SetInt("Order_Day_Key", 4);
    hw->Prefs().SetInt("Order_Hour_Key", 5);
    int day = -1, hour = -1, minute = -1;
    EXPECT_FALSE(saves.TryGetOrderStartTime(day, hour, minute));
    // The stored 4 and 5 must not leak out when the minute is missing.
    EXPECT_EQ(day, 0);
    EXPECT_EQ(hour, 0);
}

TEST_F(OrderSavesTest, TheLevelOrderCounterRisesAndResets) {
    engine::LogCapture log;
    saves.UpLevelOrder();
    saves.UpLevelOrder();
    EXPECT_EQ(saves.GetCurrentOrderForLevel(), 2);
    // The counter is logged before it rises: the first call prints 0, the second 1.
    EXPECT_TRUE(log.ContainsError("LevelOrder: 1"));
    saves.ResetLevelOrder();
    EXPECT_EQ(saves.GetCurrentOrderForLevel(), 0);
    EXPECT_TRUE(hw->Prefs().HasKey("Current_Order_For_Level"));
}

}  // namespace
}  // namespace game
