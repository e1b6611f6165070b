// The car-part stack views with the real catalogues, in a repair scene
// opened for a BMW order (the current car whose shop rows they show).
#include <gtest/gtest.h>

#include <string>

#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/inventory/cells/part_cell_lookups.hpp"
#include "cars/inventory/cells/view_cell_notif_inventory.hpp"
#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/cells/warehouse_cell_view.hpp"
#include "cars/repair/repair_scene_test_fixture.hpp"
#include "engine/core/content.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {
namespace {

// Cells are put together by hand in the loaded world, so a test controls the key, the record and
// the look elements separately.
class CarPartCellsTest : public testing::RepairOverGarageTest {
protected:
    CarPartCellsTest() : RepairOverGarageTest(true) {}

    void SetUp() override {
        hw.AddScene("TestGarage", testing::kTestGarageScene);
        hw.AddFile("scenes/repair.json", testing::kTestRepairScene);
        W().LoadScene("TestGarage");
        W().RunFrames(1);
        controller = AdaptiveSceneController::GetOrCreate();
        // SetIcon reads shop rows through the current order; without one, ShopRowForCurrentCar
        // returns null and a stock part would show neither picture nor price.
        Open(std::make_shared<Order>(1, "bmw", "ShopCar_bmw", std::vector<Detail>{}, CarTypeEnum::BMW));
        tuning = W().GetContent().Load<TuningDetailsConfig>("TuningDetailsConfig");
        ASSERT_NE(tuning, nullptr);
    }

    // Gives each element a child object of its own. Show switches whole objects, so with a shared
    // object hiding the price would hide the icon as well.
    template <typename T>
    T* Element(engine::GameObject& cell, const char* name) {
        engine::GameObject* go = W().CreateObject(name);
        go->GetTransform().SetParent(&cell.GetTransform(), false);
        return go->AddComponent<T>();
    }

    /// A strip part view with its whole look.
    ViewCellNotifRepair* RepairCell() {
        engine::GameObject* go = W().CreateObject("Part");
        auto* cell = go->AddComponent<ViewCellNotifRepair>();
        cell->icon = Element<engine::Image>(*go, "Icon");
        cell->priceText = Element<engine::Text>(*go, "Price");
        cell->textDetail = Element<engine::Text>(*go, "Name");
        cell->n_none = Element<engine::Image>(*go, "None");
        cell->n_repair = Element<engine::Image>(*go, "Repair");
        cell->n_replace = Element<engine::Image>(*go, "Replace");
        // Without the catalogue a tuning key cannot be resolved, and SetIcon would treat the part
        // as a stock one.
        cell->SetTuningCinfig(tuning);
        return cell;
    }

    /// The names table's text for the part in the current language (never the id itself).
    std::string DetailsNameOf(const char* id) {
        // The expected text comes from the same table the cell reads, so the tests do not depend
        // on the language in use.
        std::optional<std::string> name = part_cells::DisplayName(W(), "DetailsName", id);
        // Guards the comparison itself: a missing entry would give "" here, which a label that was
        // never written could match.
        EXPECT_TRUE(name && !name->empty() && *name != id) << id;
        return name.value_or("");
    }

    static bool Shown(engine::Component* c) { return c->GetGameObject().ActiveSelf(); }
    // Packs the three badges into one string in the order none, repair, replace, so a single
    // comparison proves that the right badge is on and the others are off: "-R-" is repair alone.
    static std::string Badges(const ViewCellNotifRepair& c) {
        return std::string(Shown(c.n_none.Get()) ? "N" : "-") + (Shown(c.n_repair.Get()) ? "R" : "-") +
               (Shown(c.n_replace.Get()) ? "X" : "-");
    }

    std::shared_ptr<const TuningDetailsConfig> tuning;
};

TEST_F(CarPartCellsTest, AStockPartShowsItsShopPictureAndPriceItsNameAndItsDamageBadge) {
    ViewCellNotifRepair* cell = RepairCell();
    cell->Name = "hood";
    // The record carries no tuning key, so LookupId returns Name and SetIcon takes picture and
    // price from the shop row.
    cell->DetailContent = DetailData("hood", "", TuningDetailType::None, "", "", EBreak::Repair);
    cell->SetIcon();
    EXPECT_EQ(cell->icon->sprite, "icon_part_hood");
    EXPECT_TRUE(Shown(cell->priceText.Get()));
    // This is the Cost of the hood's row in the real shop catalogue, so a price change there has
    // to be followed here.
    EXPECT_EQ(cell->priceText->GetText(), "288");
    EXPECT_EQ(cell->textDetail->GetText(), DetailsNameOf("hood"));
    EXPECT_EQ(Badges(*cell), "-R-");
}

// Only the key is given. The record built from it carries Detail "hood", and that id, not the key,
// is used to look up the name.
TEST_F(CarPartCellsTest, ATuningPartShowsTheCatalogueIconNoPriceAndTheNameOfTheSlotItReplaces) {
    ViewCellNotifRepair* cell = RepairCell();
    cell->Name = "bmw_hood_carbon";
    cell->SetIcon();  // no record yet: made from the catalogue
    ASSERT_TRUE(cell->DetailContent);
    EXPECT_EQ(cell->DetailContent->Detail, "hood");
    EXPECT_EQ(cell->DetailContent->TunningDetailKey, "bmw_hood_carbon");
    EXPECT_EQ(cell->icon->sprite, "icon_tuning_bmw_hood_carbon");
    // The price is hidden although the slot's stock part has a shop row: the tuning branch returns
    // before ShowShopRow is reached.
    EXPECT_FALSE(Shown(cell->priceText.Get()));
    EXPECT_EQ(cell->textDetail->GetText(), DetailsNameOf("hood"));
    EXPECT_EQ(Badges(*cell), "N--");
}

TEST_F(CarPartCellsTest, AnEmptyViewDropsItsRecordAndHidesItsPictureAndPrice) {
    ViewCellNotifRepair* cell = RepairCell();
    // Name stays empty, and that alone decides: SetIcon clears the cell even though a record is
    // present.
    cell->DetailContent = DetailData{};
    cell->SetIcon();
    EXPECT_FALSE(cell->DetailContent);
    EXPECT_FALSE(Shown(cell->icon.Get()));
    EXPECT_FALSE(Shown(cell->priceText.Get()));
}

TEST_F(CarPartCellsTest, SetBreakShowsOneBadgeAndAValueOutsideTheThreeHidesAll) {
    ViewCellNotifRepair* cell = RepairCell();
    cell->SetBreak(EBreak::Replacement);
    EXPECT_EQ(Badges(*cell), "--X");
    cell->SetBreak(EBreak::None);
    EXPECT_EQ(Badges(*cell), "N--");
    // The value 7 equals none of the states SetBreak compares with, so each badge is switched off;
    // there is no fallback to the "none" badge.
    cell->SetBreak(static_cast<EBreak>(7));
    EXPECT_EQ(Badges(*cell), "---");
}

// Starts from two records that differ only in damage, then changes one thing at a time, so each
// expectation has a single cause.
TEST_F(CarPartCellsTest, TwoViewsAreTheSameItemOnlyForTheSamePartWithTheSameDamage) {
    ViewCellNotifRepair* repairState = RepairCell();
    ViewCellNotifRepair* intact = RepairCell();
    repairState->DetailContent = DetailData("hood", "", TuningDetailType::None, "", "", EBreak::Repair);
    intact->DetailContent = DetailData("hood", "", TuningDetailType::None, "", "", EBreak::None);
    EXPECT_FALSE(repairState->IsEquals(intact));
    intact->DetailContent->BreakType = EBreak::Repair;
    EXPECT_TRUE(repairState->IsEquals(intact));
    // With the record gone from one side there is nothing to compare, and IsEquals answers false.
    intact->DetailContent.reset();
    EXPECT_FALSE(repairState->IsEquals(intact));
    auto* other = W().CreateObject("Other")->AddComponent<ViewCellNotifInventory>();
    // The record is identical here but the view class differs; the cast in IsEquals then yields
    // null, so equal contents are not enough.
    other->DetailContent = *repairState->DetailContent;
    EXPECT_FALSE(repairState->IsEquals(other));
    EXPECT_FALSE(repairState->IsEquals(nullptr));
}

TEST_F(CarPartCellsTest, ADragHandsACopyOfThePartToTheSceneAndItsImageAndADropWithoutAFittingCellIsRefused) {
    ViewCellNotifRepair* cell = RepairCell();
    ViewCellNotifRepair* drag = RepairCell();
    cell->Name = "door_fl";
    cell->DetailContent = DetailData("door_fl", "", TuningDetailType::None, "", "", EBreak::Replacement);
    drag->Name = "door_fl";  // a drag gives the drag image the key first, the record only here
    cell->SelectForDrag(*drag);
    EXPECT_EQ(LoadCarOrder::SelectDetail(), cell->DetailContent);
    EXPECT_EQ(drag->DetailContent, cell->DetailContent);
    EXPECT_EQ(drag->textDetail->GetText(), DetailsNameOf("door_fl")) << "the dragged part shows its name";
    EXPECT_EQ(drag->icon->sprite, "icon_part_door_fl");
    EXPECT_EQ(Badges(*drag), "--X") << "and the badge of its damage";
    // Altering the drag image's record must leave the scene's selection as it was, which shows
    // that the two hold separate copies.
    drag->DetailContent->BreakType = EBreak::None;
    EXPECT_EQ(LoadCarOrder::SelectDetail()->BreakType, EBreak::Replacement);

    EXPECT_FALSE(cell->OfferToCar());  // this scene has no fitting cell
}

TEST_F(CarPartCellsTest, AWarehousePartWithoutACarIdShowsItsNameAndBadgeButNoPictureOrPrice) {
    engine::GameObject* go = W().CreateObject("Ware");
    auto* cell = go->AddComponent<WarehouseCellView>();
    cell->icon = Element<engine::Image>(*go, "Icon");
    cell->priceText = Element<engine::Text>(*go, "Price");
    cell->nameText = Element<engine::Text>(*go, "Name");
    cell->n_none = Element<engine::Image>(*go, "None");
    cell->n_repair = Element<engine::Image>(*go, "Repair");
    cell->n_replace = Element<engine::Image>(*go, "Replace");
    const DetailData part("trunk", "", TuningDetailType::None, "", "", EBreak::Repair);

    // Name and badge do not depend on the car, while picture and price come from a car's shop and
    // need its id.
    cell->Init(part, "");
    EXPECT_EQ(cell->nameText->GetText(), DetailsNameOf("trunk"));
    EXPECT_FALSE(Shown(cell->icon.Get()));
    EXPECT_FALSE(Shown(cell->priceText.Get()));
    EXPECT_TRUE(Shown(cell->n_repair.Get()));
    EXPECT_FALSE(Shown(cell->n_none.Get()));

    // The same view is filled a second time, so Init has to switch a hidden picture back on as
    // well as hide it.
    cell->Init(part, "bmw");
    EXPECT_EQ(cell->StoredCarId(), "bmw");
    EXPECT_TRUE(Shown(cell->icon.Get()));
    EXPECT_EQ(cell->icon->sprite, "icon_part_trunk");

    // Clear also empties the name, the car id and the badge, whereas
    // ViewCellNotifRepair::ClearIcon leaves its label and badges as they are.
    cell->Clear();
    EXPECT_FALSE(cell->DetailContent());
    EXPECT_TRUE(cell->StoredCarId().empty());
    EXPECT_EQ(cell->nameText->GetText(), "");
    EXPECT_FALSE(Shown(cell->n_repair.Get()));
}

}  // namespace
}  // namespace game
