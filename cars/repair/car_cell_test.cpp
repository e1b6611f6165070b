// The fitting cell: what the strip's drop over the car hands it.
#include "cars/repair/car_cell.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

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
