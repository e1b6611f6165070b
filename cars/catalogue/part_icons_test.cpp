// The grids show every part of every car with its own icon.
#include <gtest/gtest.h>

#include <string>

#include "cars/cars_test_fixture.hpp"
#include "cars/catalogue/cars_data.hpp"
#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "player/inventory/container_view_resource.hpp"

namespace game {
namespace {

class PartIconsTest : public testing::CarsTest {};

// The loops run over the catalogues themselves, so a car or tuning part added there is checked
// without a change here.
TEST_F(PartIconsTest, EveryPartOfEveryCarTemplateAndEveryTuningPartHasItsIcon) {
    auto icons = Inventory::ContainerViewResource::Load(W(), "CarPartsViewResource");
    auto cars = W().GetContent().Load<CarsData>(CarsData::kResourceName);
    auto tuning = W().GetContent().Load<TuningDetailsConfig>(TuningDetailsConfig::kResourceName);
    ASSERT_TRUE(icons && cars && tuning);
    // Without the checks for an empty catalogue and an empty part list, the loops could pass
    // without comparing anything.
    ASSERT_FALSE(cars->Entries().empty());
    for (const auto& [key, entry] : cars->Entries()) {
        for (const std::string& name : {entry->ShopPrefab, entry->OwnedPrefab}) {
            CarSelector* car = Spawn(name);
            ASSERT_NE(car, nullptr) << name;
            ASSERT_FALSE(car->Details().empty()) << name;
            for (const DetailView* part : car->Details()) {
                const std::string& id = part->GetDetailData().Detail;
                const Inventory::ViewItem* view = icons->Find(id);
                // A missing view ends the test because the next line dereferences it; a wrong icon
                // is only recorded and the loop goes on.
                ASSERT_NE(view, nullptr) << name << ": " << id;
                // The stock icon name is derived from the part id: "hood" has to give
                // "icon_part_hood".
                EXPECT_EQ(view->icon, "icon_part_" + id) << name;
            }
        }
    }
    for (const TuningCarData& car : tuning->TuningCarsDatas) {
        for (const auto* list : car.Lists()) {
            for (const TuningDetailData& record : *list) {
                const Inventory::ViewItem* view = icons->Find(record.DetailKey);
                ASSERT_NE(view, nullptr) << record.DetailKey;
                EXPECT_EQ(view->icon, record.Icon) << record.DetailKey;
                // With start position 0, rfind can match only at the beginning, so this is a
                // prefix test: "icon_tuning_bmw_hood_carbon" gives 0, a name without the prefix
                // gives npos.
                EXPECT_EQ(view->icon.rfind("icon_tuning_", 0), 0u) << record.DetailKey;
            }
        }
    }
}

}  // namespace
}  // namespace game
