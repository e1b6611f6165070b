/*
 * Checks the order catalogue through small hand-built assets: which order a board position is
 * offered, how identifiers are given out, and how an accepted or saved order leads back to its
 * catalogue order. Most cases build the model from Make orders and, where the offer depends on the
 * player, a Level whose state is stored in the preferences first. The last case loads the real
 * game content instead and checks the authored data itself.
 */
#include "orders/board/orders_model.hpp"

#include <gtest/gtest.h>

#include <set>

#include "cars/catalogue/cars_data.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "frame/wallet/level.hpp"

namespace game {
namespace {

// Each name in `parts` becomes one breakdown to repair. The car is the same throughout, so in
// these tests orders differ by level, identifier and parts alone.
Order Make(int level, const std::string& id, std::vector<std::string> parts) {
    std::vector<Detail> breakdowns;
    for (auto& p : parts) breakdowns.emplace_back(p, EBreak::Repair, false);
    Order o(level, "bmw", "ShopCar_bmw", std::move(breakdowns), CarTypeEnum::BMW);
    o.Id = id;
    return o;
}

// Component types are registered in the constructor body, which runs after the world member is
// built but before a test adds a Level to it.
class Catalogue : public ::testing::Test {
protected:
    Catalogue() { RegisterGameComponents(); }
    /// A level component at `level` with `accepted` orders taken at it.
    Level& LevelAt(int level, int accepted, int maxLevel = 10) {
        // The stored text holds level, a zero and the accepted count, so LevelAt(3, 2) writes "3 0
        // 2". It must be written before the component wakes, and a later call in the same test
        // overwrites it.
        w.Prefs().SetString("levels", std::to_string(level) + " 0 " + std::to_string(accepted));
        auto* go = w.CreateObject("Level");
        // The object stays inactive while the component is added and maxLevel is set, so that
        // activation already finds the intended maximum.
        go->SetActive(false);
        Level* l = go->AddComponent<Level>();
        l->maxLevel = maxLevel;
        go->SetActive(true);
        return *l;
    }
    // Seven orders, five of them of level 3. In asset order those are b, c, d, f and g; the orders
    // of levels 1 and 2 stand between them to show that positions are counted within a level, not
    // over the whole list.
    static OrdersModel FiveOfLevelThree() {
        OrdersModelData data;
        data.Orders = {Make(1, "a", {"hood"}), Make(3, "b", {"hood"}), Make(3, "c", {"trunk"}),
                       Make(3, "d", {"hood", "trunk"}), Make(2, "e", {"battery"}), Make(3, "f", {"battery"}),
                       Make(3, "g", {"radiator"})};
        return OrdersModel(std::move(data));
    }

    // Members are initialised in declaration order, so the headless world must stay above the
    // reference taken from it.
    engine::testing::HeadlessWorld hw;
    engine::World& w = hw.GetWorld();
};

TEST_F(Catalogue, OffersWalkTheLevelsOrdersFromTheAcceptedCountThenTurnRandom) {
    const OrdersModel model = FiveOfLevelThree();
    Level& level = LevelAt(3, 2);
    struct Case {
        int step;
        const char* id;  // nullptr: any order of the catalogue
    };
    // Two orders were already accepted at level 3, so step 0 is position 2 of b, c, d, f, g, which
    // is d. Steps 1 and 2 give f and g; step 3 is position 5, past the end, so only membership of
    // the catalogue can be checked.
    for (const Case& c : {Case{0, "d"}, Case{1, "f"}, Case{2, "g"}, Case{3, nullptr}}) {
        SCOPED_TRACE(c.step);
        auto offer = model.Find(level, c.step);
        ASSERT_NE(offer, nullptr);
        if (c.id) EXPECT_EQ(offer->Id, c.id);
        else EXPECT_GE(model.IndexOf(*offer), 0);
    }
}

TEST_F(Catalogue, APlayerAboveTheMaximumLevelGetsRandomOffersOnly) {
    const OrdersModel model = FiveOfLevelThree();
    Level& atMax = LevelAt(3, 0, 3);
    EXPECT_EQ(model.Find(atMax, 0)->Id, "b") << "at the maximum itself offers still go by level";
    Level& above = LevelAt(4, 0, 3);
    std::set<std::string> seen;
    // Going by position, step 0 would return the same order on each call. Forty draws giving more
    // than two different identifiers show random choice, and with seven orders a chance failure is
    // negligible.
    for (int i = 0; i < 40; ++i) seen.insert(model.Find(above, 0)->Id);
    EXPECT_GT(seen.size(), 2u);
}

TEST_F(Catalogue, AnEmptyCatalogueOffersTheFallbackWithAWarning) {
    OrdersModelData data;
    data.orderOther = Make(1, "", {"mirror_r"});
    const OrdersModel model(std::move(data));
    // The capture must exist before FindLevel is called, as the warning is logged during that
    // call.
    engine::LogCapture log;
    auto offer = model.FindLevel(1, 0);
    EXPECT_EQ(offer, model.orderOther());
    EXPECT_TRUE(log.ContainsWarning("[OrderService] Orders is empty — returning fallback orderOther"));
    EXPECT_EQ(model.IndexOf(*model.Accept(*offer)), -1) << "the fallback is never a catalogue order to pay";
}

TEST_F(Catalogue, ThePartMatchFindsTheFirstOrderOfTheLevelWhosePartsAreAllListed) {
    const OrdersModel model = FiveOfLevelThree();
    Level& level = LevelAt(3, 0);
    struct Case {
        std::vector<std::string> details;
        const char* id;
    };
    // The listed parts may exceed the order's, but not the other way round. {hood, trunk} gives b,
    // which needs just the hood and precedes the exact match d; {battery, x} ignores x and gives
    // f, because e has the battery but is of level 2.
    for (const Case& c : {Case{{"hood", "trunk"}, "b"}, Case{{"trunk"}, "c"}, Case{{"battery", "x"}, "f"},
                          Case{{}, nullptr}, Case{{"wheel_fl"}, nullptr}}) {
        auto found = model.Find(level, c.details);
        if (c.id) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Id, c.id);
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST_F(Catalogue, EveryAcceptedOrderGetsItsOwnIdentifierAndComesBackByIt) {
    OrdersModelData data;
    // Position 0 keeps its identifier. Position 1 has none, position 2 repeats "same" and position
    // 3 holds a '#', so these become order1, order2 and order3 after their zero-based positions.
    data.Orders = {Make(1, "same", {"hood"}), Make(1, "", {"trunk"}), Make(1, "same", {"battery"}),
                   Make(1, "bad#id", {"radiator"})};
    const OrdersModel model(std::move(data));
    EXPECT_EQ(model.Orders()[0]->Id, "same");
    EXPECT_EQ(model.Orders()[1]->Id, "order1");
    EXPECT_EQ(model.Orders()[2]->Id, "order2") << "a repeated identifier is replaced";
    EXPECT_EQ(model.Orders()[3]->Id, "order3") << "'#' separates the serial";

    auto first = model.Accept(*model.Orders()[0]);
    auto second = model.Accept(*model.Orders()[0]);
    EXPECT_NE(first->Id, second->Id);
    EXPECT_EQ(OrdersModel::CatalogueId(first->Id), "same");
    EXPECT_EQ(model.IndexOf(*second), 0);
    // Accepting a card that shows an accepted copy starts from its catalogue order again.
    auto again = model.Accept(*first);
    EXPECT_EQ(OrdersModel::CatalogueId(again->Id), "same");

    // Restoring keeps the full saved identifier, serial included, while the breakdowns come from
    // the catalogue order named before the '#'.
    auto restored = model.Restore(second->Id);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->Id, second->Id);
    EXPECT_EQ(restored->Breakdowns, model.Orders()[0]->Breakdowns);
    EXPECT_EQ(model.Restore("unknown#3"), nullptr);
    EXPECT_EQ(model.IndexOf(Order(1, "bmw", "", {}, CarTypeEnum::BMW)), -1) << "an owned car's order";
}

TEST_F(Catalogue, TheGameCatalogueHasOrdersForTheFirstLevelsOnCarsTheCatalogueKnows) {
    engine::testing::HeadlessWorld real(engine::testing::HeadlessOptions{true, true});
    auto model = OrdersModel::Load(real.GetWorld().GetContent());
    ASSERT_NE(model, nullptr);
    for (int level : {1, 2, 3}) {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& order : model->Orders()) count += order->Level == level;
        EXPECT_GE(count, 3) << level;
    }
    auto cars = real.GetWorld().GetContent().Load<CarsData>(CarsData::kResourceName);
    ASSERT_NE(cars, nullptr);
    // A copy of the list, so the fallback can go through the same checks without being added to
    // the catalogue.
    std::vector<std::shared_ptr<const Order>> all = model->Orders();
    all.push_back(model->orderOther());
    for (const auto& order : all) {
        EXPECT_FALSE(order->Breakdowns.empty()) << order->Id;
        EXPECT_NE(cars->Find(order->Car), nullptr) << order->Id;
    }
}

}  // namespace
}  // namespace game
