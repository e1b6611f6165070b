// The fitting cell: what the strip's drop over the car hands it.
#include "cars/repair/car_cell.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

// The three checks of Instance() follow the cell's life: null after binding alone, the resolved
// cell once InitializeAll has run, null again after DisposeAll. The inner block ends the container
// before the world it was built on.
TEST(CarCellTest, TheContainerMakesItTheSceneCellUntilItIsDisposed) {
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    {
        engine::DiContainer container(hw.GetWorld(), engine::Scene{});
        container.BindInterfacesAndSelfTo<CarCell, engine::IInitializable, engine::IDisposable>().AsSingle();
        EXPECT_EQ(CarCell::Instance(), nullptr);
        container.InitializeAll();
        CarCell* cell = container.Resolve<CarCell>();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(CarCell::Instance(), cell);
        container.DisposeAll();
        EXPECT_EQ(CarCell::Instance(), nullptr);
    }
}

// Three refusals: a null record, a record whose part name was not filled in, and a name that
// belongs to no part. The cell is used directly here, without a container or InitializeAll.
TEST(CarCellTest, ARecordWithoutAPartOrWithoutASlotOnTheCarIsRefused) {
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    CarCell cell;
    DetailData unnamed;
    DetailData unknown;
    unknown.Detail = "NoSuchPart";
    EXPECT_FALSE(cell.AddDetail(nullptr));
    EXPECT_FALSE(cell.AddDetail(&unnamed));
    EXPECT_FALSE(cell.AddDetail(&unknown));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(OpeningStockTest, PartsThatCameInDuringTheSceneAreFittedFirst) {
    // One fit of the part. The strip count is taken before the fitted unit leaves, so the last
    // unit is fitted with 1, not 0.
    struct Step {
        int inStrip;                 // units of the part in the strip at the fit, the fitted one included
        std::optional<int> opening;  // opening parts still loose after it, when it was one of them
    };
    struct Case {
        const char* name;
        int opening;
        std::vector<Step> steps;
    };
    // With more units in the strip than opening units still loose, the extra one came in during
    // the scene and goes first. In the third row 2 in the strip against 1 gives nullopt, then 1
    // against 1 uses the opening unit and leaves 0. In the last row the first fit uses up the
    // opening unit, so the refit no longer counts as one.
    const Case cases[] = {
        {"a part from the opening strip", 1, {{1, 0}}},
        {"a part unscrewed in the scene", 0, {{1, std::nullopt}}},
        {"one unscrewed beside one from the opening", 1, {{2, std::nullopt}, {1, 0}}},
        {"two from the opening", 2, {{2, 1}, {1, 0}}},
        {"an opening part fitted, unscrewed again and refitted", 1, {{1, 0}, {1, std::nullopt}}},
    };
    for (const Case& c : cases) {
        OpeningStock stock(c.opening > 0 ? OpeningStock::Counts{{"Hood", c.opening}} : OpeningStock::Counts{});
        for (std::size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(stock.Fit("Hood", c.steps[i].inStrip), c.steps[i].opening) << c.name << ", fit " << i;
    }
    OpeningStock other({{"Door", 1}});
    EXPECT_EQ(other.Fit("Hood", 1), std::nullopt) << "another part's opening stock does not count";
}

}  // namespace
}  // namespace game
