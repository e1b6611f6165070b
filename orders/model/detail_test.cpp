/*
 * Pins the stored forms of a part's damage, as JSON and as breakdown names, and the state of a
 * newly constructed order.
 */
#include "orders/model/detail.hpp"

#include <gtest/gtest.h>

#include "engine/json/json_utility.hpp"
#include "orders/model/order.hpp"

namespace game {
namespace {

TEST(Detail, JsonUsesTheBackingFieldNamesInOrder) {
    Detail detail("bumper_front", EBreak::Repair, true);
    EXPECT_EQ(engine::JsonUtility::ToJson(detail),
              R"({"<PlaceDetail>k__BackingField":"bumper_front","<Breakdown>k__BackingField":2,)"
              R"("<Missing>k__BackingField":true})");
    // Reads back the text just written, so writing and reading must agree on the member names.
    auto back = engine::JsonUtility::FromJson<Detail>(engine::JsonUtility::ToJson(detail));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, detail);
}

TEST(Detail, EBreakNamesReadBackAndOtherTextsNameNothing) {
    for (EBreak value : {EBreak::None, EBreak::Replacement, EBreak::Repair}) {
        EXPECT_EQ(ParseEBreak(EBreakName(value)), value);
    }
    // Matching is exact: another case, a trailing space, the stored number and an unknown word all
    // fail.
    for (const char* text : {"", "repair", "Repair ", "2", "Broken"}) {
        EXPECT_FALSE(ParseEBreak(text)) << text;
    }
}

TEST(Order, ConstructorSetsItsFiveFieldsAndLeavesTheRestEmpty) {
    Order order(3, "bmw", "ShopBmw", {Detail("hood", EBreak::Replacement, false)}, CarTypeEnum::BMW);
    EXPECT_EQ(order.Level, 3);
    EXPECT_EQ(order.Car, "bmw");
    EXPECT_EQ(order.Shop, "ShopBmw");
    ASSERT_EQ(order.Breakdowns.size(), 1u);
    EXPECT_EQ(order.CarType, CarTypeEnum::BMW);
    // Fields the constructor does not take must start at zero or empty, so an order built in code
    // pays nothing until they are set.
    EXPECT_EQ(order.Reward, 0);
    EXPECT_EQ(order.Exp, 0);
    EXPECT_EQ(order.PenaltyForRefusal, 0);
    EXPECT_TRUE(order.IconCar.empty());
}

}  // namespace
}  // namespace game
