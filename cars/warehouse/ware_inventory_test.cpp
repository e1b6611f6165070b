// The warehouse of loose parts: the stored text, its order over saves and
// loads, and two warehouses alive at once.
#include "cars/warehouse/ware_inventory.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/view_cell_count_write.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {
namespace {

// Gives each test a new world with preferences held in memory, one cell template and one list
// parent. Warehouses made in the same test share all of these, so they can be set against each
// other over one stored list.
class WareInventoryTest : public ::testing::Test {
protected:
    WareInventoryTest() {
        RegisterGameComponents();
        // The cell template: a slot holding one stack view, kept inactive like a template.
        engine::GameObject* slotObject = W().CreateObject("WareCell");
        auto* slot = slotObject->AddComponent<Inventory::CellAction>();
        engine::GameObject* viewObject = W().CreateObject("WareCellView");
        viewObject->GetTransform().SetParent(&slotObject->GetTransform(), false);
        slot->_resource = viewObject->AddComponent<Inventory::ViewCellCountWrite>();
        slotObject->SetActive(false);
        cellTemplate = slot;
        list = W().CreateObject("List");
    }

    engine::World& W() { return hw.GetWorld(); }
    engine::PrefStore& Prefs() { return W().Prefs(); }
    // The fallback text tells a key that was never written from one holding an empty list.
    std::string Stored() { return Prefs().GetString("warehouse_slots", "<absent>"); }

    /// A warehouse that has started (loaded its cells).
    WareInventory* MakeWarehouse(const std::string& name) {
        engine::GameObject* go = W().CreateObject(name);
        auto* ware = go->AddComponent<WareInventory>();
        ware->cellPrefab = cellTemplate;
        ware->cellsParent = &list->GetTransform();
        // One frame lets Start run and load the cells. The template and parent are set before it,
        // since a warehouse without a template would load no cells.
        W().RunFrames(1);
        return ware;
    }

    // Comparing records in their stored form makes a failed check print readable text.
    static std::vector<std::string> Texts(const std::vector<WarehouseRecord>& records) {
        std::vector<std::string> texts;
        for (const WarehouseRecord& r : records) texts.push_back(WarehouseSlots::FormatOne(r));
        return texts;
    }

    static DetailData Part(std::string id, EBreak state = EBreak::None) {
        DetailData d;
        d.Detail = std::move(id);
        d.BreakType = state;
        return d;
    }

    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    Inventory::CellAction* cellTemplate = nullptr;
    engine::GameObject* list = nullptr;
};

TEST(WarehouseSlotsText, RecordsReadFieldByFieldAndSkipWhatCannotBeAPart) {
    struct Case {
        const char* text;
        std::vector<std::string> records;
    };
    const Case cases[] = {
        {"Tahoe;P1;Repair|Tahoe;P2;None", {"Tahoe;P1;Repair", "Tahoe;P2;None"}},
        {"Tahoe;P1", {"Tahoe;P1;None"}},                       // no breakdown field: None
        {"Tahoe", {}},                                         // one field: ignored
        {";P1;Replacement", {";P1;Replacement"}},              // no car key: kept
        {"Tahoe;P1;Broken", {"Tahoe;P1;None"}},                // unknown breakdown: None
        {"||Tahoe;P1;Repair||", {"Tahoe;P1;Repair"}},          // empty records ignored
        {"Tahoe;;Repair|BMW;Hood;Repair", {"BMW;Hood;Repair"}},  // no part id: nothing to show
        {"", {}},
    };
    // Each text is parsed and then formatted again, so a value filled in by default shows up as an
    // explicit None in the expected strings.
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const WarehouseRecord& r : WarehouseSlots::Parse(c.text)) got.push_back(WarehouseSlots::FormatOne(r));
        EXPECT_EQ(got, c.records) << c.text;
    }
}

TEST_F(WareInventoryTest, SavingAndLoadingKeepTheStoredOrder) {
    // The middle record has no car id, which checks that an empty first field neither shifts the
    // other fields nor drops the record.
    Prefs().SetString("warehouse_slots", "Tahoe;P1;Repair|;P2;None|BMW;Hood;Replacement");
    WareInventory* ware = MakeWarehouse("Warehouse");
    ASSERT_TRUE(ware->Loaded());
    const std::vector<std::string> expected = {"Tahoe;P1;Repair", ";P2;None", "BMW;Hood;Replacement"};
    EXPECT_EQ(Texts(ware->Shown()), expected);
    EXPECT_EQ(ware->CellCount(), 3);
    // The text is checked in every round, because a save that reversed the list would look right
    // again after the second one.
    for (int round = 0; round < 3; ++round) {
        ware->SaveAll();
        EXPECT_EQ(Stored(), "Tahoe;P1;Repair|;P2;None|BMW;Hood;Replacement") << "round " << round;
        ware->LoadAll();
        EXPECT_EQ(Texts(ware->Shown()), expected) << "round " << round;
    }
    EXPECT_FALSE(Prefs().HasPendingWrites()) << "each save goes to disk at once";
}

TEST_F(WareInventoryTest, AWarehouseSavingItsOlderCellsKeepsWhatAnotherAdded) {
    Prefs().SetString("warehouse_slots", "Tahoe;Base;None");
    // Both warehouses load while the store holds a single part, so each starts with one cell and
    // falls behind as the other adds parts.
    WareInventory* main = MakeWarehouse("MainSceneWarehouse");
    WareInventory* repair = MakeWarehouse("RepairSceneWarehouse");

    // The repair scene's leftovers and a tuning run's base part arrive after the main
    // scene's warehouse loaded its cells.
    EXPECT_EQ(repair->AddStripLeftovers({{"Door", 2, "Repair"}, {"", 0, ""}, {"Hood", 1, "None"}}), 3);
    // A null part must add nothing, so the expected text below has no record for this call.
    main->AddSaveDetail("BMW", nullptr);
    const DetailData wing = Part("Wing");
    main->AddSaveDetail("BMW", &wing);

    // Both save in turn, in either order, and the main scene's closes without a reload.
    main->SaveAll();
    repair->SaveAll();
    // Deactivating triggers OnDisable, which saves once more. This warehouse still shows one cell,
    // so a save made from its cells would cut the five stored records down to one.
    main->GetGameObject().SetActive(false);
    const std::string all = "Tahoe;Base;None|;Door;Repair|;Door;Repair|;Hood;None|BMW;Wing;None";
    EXPECT_EQ(Stored(), all);
    main->GetGameObject().SetActive(true);
    // The reload brings this warehouse from its single old cell up to the five stored parts, in
    // stored order.
    main->LoadAll();
    EXPECT_EQ(Texts(main->Shown()), Texts(WarehouseSlots::Parse(all)));
}

TEST_F(WareInventoryTest, StripLeftoversKeepEachSlotsOwnBreakdown) {
    WareInventory* ware = MakeWarehouse("Warehouse");
    // No repair order is active, so the records start with an empty car id. The wheel slot counts
    // twice, giving 1 + 2 + 1 = 4 parts, and the seat's empty breakdown is stored as None.
    ware->AddStripLeftovers({{"Bumper", 1, "Replacement"}, {"Wheel", 2, "Repair"}, {"Seat", 1, ""}});
    EXPECT_EQ(Stored(), ";Bumper;Replacement|;Wheel;Repair|;Wheel;Repair|;Seat;None");
    EXPECT_EQ(ware->CellCount(), 4);
}

TEST_F(WareInventoryTest, AddingOnePartSavesItAtOnceWithoutACarWhenNothingIsSelected) {
    WareInventory* ware = MakeWarehouse("Warehouse");
    ware->AddWarehouseDetail(Part("Hood", EBreak::Repair));
    EXPECT_EQ(Stored(), ";Hood;Repair");
    // This overload takes the car id as given and does not look at the selection. The same part id
    // is stored a second time as its own record, not merged with the first.
    ware->AddWarehouseDetail(Part("Hood"), "BMW");
    EXPECT_EQ(Stored(), ";Hood;Repair|BMW;Hood;None");
    EXPECT_EQ(ware->CellCount(), 2);
}

TEST_F(WareInventoryTest, ACompletedTuningRunMovesOnlyThatModelsBaseParts) {
    // Two of the entries spell the same model with different case. Both must be found for that
    // car, and the entry between them must stay.
    WareInventorySaves::SaveRecords({{"Mercedes", "Bonnet_1"}, {"BMW", "Hood"}, {"mercedes", "Door_L"}});
    WareInventory* ware = MakeWarehouse("Warehouse");
    const WareInventory::TunedCar car{CarTypeEnum::Mercedes, "mercedes_w124"};

    // A cancelled run and a closing without a result are tried first, while the saves are still
    // full, so that any wrongly moved part would show.
    ware->AddBaseDetailsAfterTuning(false, car);
    ware->AddBaseDetailsAfterTuning(std::nullopt, car);
    EXPECT_EQ(Stored(), "<absent>");
    EXPECT_EQ(WareInventorySaves::LoadRecords().size(), 3u) << "a run without a completed order moves nothing";

    ware->AddBaseDetailsAfterTuning(true, car);
    // The records carry the catalogue key and not the model name they were saved under, and their
    // breakdown is None because the tuning saves hold only part ids.
    EXPECT_EQ(Stored(), "mercedes_w124;Bonnet_1;None|mercedes_w124;Door_L;None");
    EXPECT_EQ(WareInventorySaves::LoadRecords(), (std::vector<WareInventorySaves::Rec>{{"BMW", "Hood"}}))
        << "another model's taken-off parts stay owed to it";
    EXPECT_EQ(ware->CellCount(), 0) << "shown at the next load";
    ware->LoadAll();
    EXPECT_EQ(ware->CellCount(), 2);
}

TEST_F(WareInventoryTest, ACompletedTuningRunOfAnUnknownCarMovesNothing) {
    WareInventorySaves::SaveRecords({{"Mercedes", "Bonnet_1"}});
    WareInventory* ware = MakeWarehouse("Warehouse");
    engine::LogCapture log;
    // No car is passed, so the method has to look for the last tuning opening, and this world has
    // had none. It must log the failure and leave the saved part where it is.
    ware->AddBaseDetailsAfterTuning(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "names no known car"));
    EXPECT_EQ(WareInventorySaves::LoadRecords().size(), 1u);
}

}  // namespace
}  // namespace game
