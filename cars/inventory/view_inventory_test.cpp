/*
 * Runs inventory grids in a headless world and checks what they hold, what they store in the
 * preferences and what they pass to the parts stash. A test usually writes its records first and
 * then calls MakeGrid, because the grid loads them while its scene is being created. The results
 * are read back as one SlotData per cell, which compares directly with both the grid record and
 * the stash. Further tests cover stack arithmetic, the warehouse rule, the counting model and the
 * handing over of a selected part.
 */
#include "cars/inventory/view_inventory.hpp"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/details_stash.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SlotData and outside the unnamed one.
void PrintTo(const SlotData& s, std::ostream* os) { *os << "{" << s.key << ", " << s.count << ", " << s.obj << "}"; }

namespace {

// The defaults describe a repair strip of four cells holding one unit each; a test names only the
// fields in which its grid differs.
struct GridSpec {
    std::string saveKey = "strip";
    bool repairStrip = true;
    bool warehouse = false;
    int countCell = 4;
    int sizeCell = 1;
};

// The slot and part templates sit under an inactive object, so they serve only as sources for the
// copies. The grid refers to them by object id, which means the ids and the refs have to change
// together.
std::string GridScene(const GridSpec& g) {
    return R"({ "objects": [
  { "id": 1, "name": "Hud", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ] },
  { "id": 2, "name": "Templates", "active": false },
  { "id": 3, "name": "SlotTemplate", "parent": 2, "components": [ { "type": "RectTransform" }, { "type": "CellAction" } ] },
  { "id": 4, "name": "PartTemplate", "parent": 2, "components": [
      { "type": "RectTransform" }, { "type": "ViewCellNotifRepair", "fields": { "model": "" } } ] },
  { "id": 5, "name": "Grid", "parent": 1, "components": [ { "type": "ViewInventory", "fields": {
      "parent": { "ref": 1 }, "plane": { "ref": 1 },
      "inventory": { "countCell": )" +
           std::to_string(g.countCell) + R"(, "sizeCell": )" + std::to_string(g.sizeCell) + R"( },
      "initCell": { "ref": 3 }, "noneCellCountWrite": { "ref": 4 }, "containerViewView": "TestViews",
      "tuningConfig": "", "maxX": 4, "saveKey": ")" +
           g.saveKey + R"(", "isRepairStrip": )" + (g.repairStrip ? "true" : "false") + R"(, "isWarehouse": )" +
           (g.warehouse ? "true" : "false") + R"( } } ] } ] })";
}

// These are the keys a grid in these tests can show. A key left out, such as spoiler_x, stands for
// a part without a view.
const char* kViews = R"({"viewItems": [
    {"key": "hood", "view": {"prefab": [], "icon": "icon_hood"}},
    {"key": "door_fl", "view": {"prefab": [], "icon": "icon_door"}},
    {"key": "trunk", "view": {"prefab": [], "icon": "icon_trunk"}},
    {"key": "GasCan", "view": {"prefab": ["GasCan"], "icon": "icon_gas"}}]})";

class ViewInventoryTest : public ::testing::Test {
protected:
    // The component types must be registered before a scene is loaded, since the scene text names
    // them. The file has to match the TestViews name used in GridScene.
    ViewInventoryTest() {
        RegisterGameComponents();
        hw.AddFile("resources/TestViews.json", kViews);
    }

    engine::World& W() { return hw.GetWorld(); }
    engine::PrefStore& Prefs() { return W().Prefs(); }

    // Returns a grid whose Awake has already run, so records and stashes must be stored before the
    // call. The counter gives each scene its own name, which lets one test create several grids.
    ViewInventory* MakeGrid(const GridSpec& spec = {}) {
        engine::Scene scene = W().LoadSceneFromText(GridScene(spec), "Grid" + std::to_string(++_scenes));
        for (engine::GameObject* root : scene.GetRootGameObjects())
            if (auto* grid = root->GetComponentInChildren<ViewInventory>(true)) return grid;
        ADD_FAILURE() << "no grid";
        return nullptr;
    }

    void Store(const std::string& key, const std::vector<SlotData>& slots) {
        Prefs().SetString(key, engine::JsonUtility::ToJson(InventoryData{slots}));
    }

    static std::vector<SlotData> Held(const ViewInventory& grid) { return grid.GetCurrentSlots(); }

    // The slot must exist, because the cell is used without a check; the result is null when its
    // view is not a part view.
    static ViewCellNotifRepair* PartIn(const ViewInventory& grid, int slot) {
        return dynamic_cast<ViewCellNotifRepair*>(grid.Cell(slot)->Resource());
    }

    // Preferences are held in memory and the world belongs to the fixture, so each test starts
    // without stored records.
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};

private:
    int _scenes = 0;
};

TEST_F(ViewInventoryTest, TheGridRecordIsTheEnginesJsonFormOfOneSlotPerCell) {
    ViewInventory* grid = MakeGrid();
    EXPECT_EQ(grid->SaveKeyTyped(), "strip::default");  // no repair scene has run
    grid->AddResource("hood", 1);
    // The state is changed directly in the slot's record, so the expected text shows that saving
    // reads it from there: Repair for the hood, None for the untouched door.
    PartIn(*grid, 0)->DetailContent->BreakType = EBreak::Repair;
    grid->AddResource("door_fl", 1);
    grid->SaveInventory();
    EXPECT_EQ(Prefs().GetString("strip::default"),
              R"({"slots":[{"key":"hood","count":1,"obj":"Repair"},{"key":"door_fl","count":1,"obj":"None"},)"
              R"({"key":"","count":0,"obj":""},{"key":"","count":0,"obj":""}]})");
}

// A stored record against a grid of four cells: what each cell shows after loading.
struct LoadCase {
    const char* name;
    std::vector<SlotData> stored;
    std::vector<SlotData> held;
};

class ViewInventoryLoad : public ViewInventoryTest, public ::testing::WithParamInterface<LoadCase> {};

// The second check reads the written record back. Dropped or surplus entries are gone from it, and
// it has one entry for each of the four cells whatever the length of the stored list.
TEST_P(ViewInventoryLoad, ALoadedGridRestoresSlotIFromCellIAndItsNextSaveWritesTheSame) {
    const LoadCase& c = GetParam();
    Store("strip::default", c.stored);
    ViewInventory* grid = MakeGrid();
    EXPECT_EQ(Held(*grid), c.held);
    grid->SaveInventory();
    EXPECT_EQ(engine::JsonUtility::FromJson<InventoryData>(Prefs().GetString("strip::default"))->slots, c.held);
}

const SlotData kEmpty{"", 0, ""};

// The cases cover entries that do not fit the grid or cannot be shown. Counts of 0 and -1 leave a
// cell empty, while the trunk without saved state in the same list still lands in cell 3 and gets
// the state None. An unknown state such as Nonsense also reads as None, and the hood behind a
// dropped key stays in cell 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewInventoryLoad,
    ::testing::Values(
        LoadCase{"RoundTrip",
                 {{"hood", 1, "Replacement"}, kEmpty, {"door_fl", 1, "None"}, kEmpty},
                 {{"hood", 1, "Replacement"}, kEmpty, {"door_fl", 1, "None"}, kEmpty}},
        LoadCase{"MoreSlotsThanCellsKeepsTheFirst",
                 {{"hood", 1, "None"}, kEmpty, kEmpty, kEmpty, {"trunk", 1, "Repair"}},
                 {{"hood", 1, "None"}, kEmpty, kEmpty, kEmpty}},
        LoadCase{"FewerSlotsLeaveTheRestEmpty", {{"trunk", 1, "Repair"}}, {{"trunk", 1, "Repair"}, kEmpty, kEmpty, kEmpty}},
        LoadCase{"CountZeroOrEmptyKeyStaysEmpty",
                 {{"hood", 0, "None"}, {"", 3, ""}, {"door_fl", -1, "None"}, {"trunk", 1, ""}},
                 {kEmpty, kEmpty, kEmpty, {"trunk", 1, "None"}}},
        LoadCase{"AKeyWithoutAViewIsDropped", {{"spoiler_x", 1, "None"}, {"hood", 1, "Nonsense"}}, {kEmpty, {"hood", 1, "None"}, kEmpty, kEmpty}}),
    [](const auto& param) { return std::string(param.param.name); });

// Parsing yields no record, so loading goes on with the cleared cells instead of failing.
TEST_F(ViewInventoryTest, AnUnreadableRecordLeavesTheGridEmpty) {
    Prefs().SetString("strip::default", "{not json");
    ViewInventory* grid = MakeGrid();
    EXPECT_EQ(Held(*grid), (std::vector<SlotData>(4, kEmpty)));
}

TEST_F(ViewInventoryTest, ALegacyRecordUnderThePlainKeyIsCopiedToTheTypedKeyAndKept) {
    Store("strip", {{"trunk", 1, "Repair"}});
    engine::LogCapture log;
    ViewInventory* grid = MakeGrid();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[ViewInventory] migrated 'strip' -> 'strip::default'"));
    EXPECT_EQ(Prefs().GetString("strip::default"), Prefs().GetString("strip"));
    EXPECT_EQ(Held(*grid)[0], (SlotData{"trunk", 1, "Repair"}));

    // A typed record already there wins over the plain one.
    Store("strip", {{"hood", 1, "None"}});
    // The plain key now says hood, but the typed key made by the first grid exists, so no second
    // copy takes place.
    EXPECT_EQ(Held(*MakeGrid())[0], (SlotData{"trunk", 1, "Repair"}));
}

TEST_F(ViewInventoryTest, OnlyTheRepairStripWritesThePartsStashWhenItSaves) {
    // A stash marked as coming from the tuning scene is the sensitive case: the crafting grid must
    // change neither its parts nor its sender.
    DetailsStash::UpsertForCar("default", "door_fl", 1, "", "tuning");
    ViewInventory* crafting = MakeGrid({.saveKey = "craft", .repairStrip = false});
    crafting->AddResource("GasCan", 2);
    engine::LogCapture log;
    crafting->SaveInventory();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(DetailsStash::Read("default")->slots, (std::vector<SlotData>{{"door_fl", 1, ""}}));
    EXPECT_EQ(DetailsStash::Sender("default"), "tuning");

    // The strip is made after the crafting grid's save: it takes the tuning stash over first.
    ViewInventory* strip = MakeGrid();
    strip->AddResource("trunk", 1);
    strip->SaveInventory();
    // The stash now matches the strip cell for cell, including the entries of its empty cells.
    EXPECT_EQ(DetailsStash::Read("default")->slots, Held(*strip));
    EXPECT_EQ(DetailsStash::Sender("default"), "repair");
}

TEST_F(ViewInventoryTest, TheStripTakesOverAStashTheTuningSceneWroteAndHandsItBackAsRepair) {
    Store("strip::default", {{"hood", 1, "Repair"}, {"trunk", 1, "None"}});
    // The door is listed twice, so the two entries have to be added up to 2 before they are
    // compared with the strip. The sender is in capitals below, and the takeover still has to
    // happen.
    Store(DetailsStash::StashKeyTyped("default"), {{"door_fl", 1, "None"}, {"hood", 1, ""}, {"door_fl", 1, ""}});
    Prefs().SetString(DetailsStash::SenderKeyTyped("default"), "TUNING");

    ViewInventory* strip = MakeGrid();

    // The trunk was not in the stash and goes; the second door comes into the first empty cell.
    EXPECT_EQ(Held(*strip), (std::vector<SlotData>{{"hood", 1, "Repair"}, {"door_fl", 1, "None"}, {"door_fl", 1, "None"}, kEmpty}));
    EXPECT_EQ(DetailsStash::Read("default")->slots, Held(*strip));
    EXPECT_EQ(DetailsStash::Sender("default"), "repair");
    EXPECT_EQ(engine::JsonUtility::FromJson<InventoryData>(Prefs().GetString("strip::default"))->slots, Held(*strip));
}

TEST_F(ViewInventoryTest, AStashTheRepairSideWroteIsLeftAloneByTheStrip) {
    Store(DetailsStash::StashKeyTyped("default"), {{"door_fl", 1, ""}});
    Prefs().SetString(DetailsStash::SenderKeyTyped("default"), "repair");
    ViewInventory* strip = MakeGrid();
    // Nothing is merged for this sender, so loading does not end in a save either and the stash
    // below stays as it was stored.
    EXPECT_EQ(Held(*strip), (std::vector<SlotData>(4, kEmpty)));
    EXPECT_EQ(DetailsStash::Read("default")->slots, (std::vector<SlotData>{{"door_fl", 1, ""}}));
}

TEST_F(ViewInventoryTest, ALaterWarehouseGridGetsNoCellsAndNeverWritesOverTheStoredRecord) {
    Store("ware::default", {{"hood", 1, "None"}});
    ViewInventory* first = MakeGrid({.saveKey = "ware", .repairStrip = false, .warehouse = true});
    EXPECT_EQ(first->CellCount(), 4);
    ViewInventory* second = MakeGrid({.saveKey = "ware", .repairStrip = false, .warehouse = true});
    EXPECT_EQ(second->CellCount(), 0);
    // Both ways of saving are tried: a direct call here, and the one made on destruction, for
    // which the world has to run a frame.
    second->SaveInventory();
    W().Destroy(&second->GetGameObject());
    W().RunFrames(1);
    EXPECT_EQ(engine::JsonUtility::FromJson<InventoryData>(Prefs().GetString("ware::default"))->slots[0],
              (SlotData{"hood", 1, "None"}));
}

TEST_F(ViewInventoryTest, RemovingThreeFromTwoStacksOfTwoEmptiesTheFirstAndLeavesOneInTheSecond) {
    ViewInventory* grid = MakeGrid({.saveKey = "items", .repairStrip = false, .sizeCell = 2});
    grid->AddResource("GasCan", 2);
    // The second stack is set up by hand, because AddResource would put the units on the first
    // stack and make it 4.
    grid->Cell(1)->Resource()->SetView(*Inventory::ContainerViewResource::Load(W(), "TestViews")->Find("GasCan"), "GasCan");
    grid->Cell(1)->Resource()->SetCount(2);
    std::vector<std::string> changes;
    // Added after the set-up, so only the changes made by the removal are recorded. An emptied
    // cell reports an empty key and a count of 0.
    grid->OnSlotChanged.Add([&](int slot, std::string key, int count) {
        changes.push_back(std::to_string(slot) + ":" + key + ":" + std::to_string(count));
    });

    grid->RemoveFromInventory("GasCan", 3);

    EXPECT_EQ(grid->Cell(0)->Resource()->Name, "");
    EXPECT_EQ(grid->Cell(1)->Resource()->Count, 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"0::0", "1:GasCan:1"}));
    EXPECT_EQ(grid->GetResourceCounts(), (std::map<std::string, int>{{"GasCan", 1}}));
}

TEST_F(ViewInventoryTest, ViewLaysAModelCountOutInStacksOfTheCellSize) {
    ViewInventory* grid = MakeGrid({.saveKey = "items", .repairStrip = false, .sizeCell = 5});
    // Written straight into the model so that the total does not depend on the limits checked when
    // units are added.
    grid->inventory._resources["GasCan"] = 12;
    grid->View();
    EXPECT_EQ(grid->Cell(0)->Resource()->Count, 5);
    EXPECT_EQ(grid->Cell(1)->Resource()->Count, 5);
    EXPECT_EQ(grid->Cell(2)->Resource()->Count, 2);
    EXPECT_TRUE(grid->Cell(3)->Resource()->Name.empty());
}

TEST_F(ViewInventoryTest, TheModelNeverFillsItsLastUnitByOneAtATime) {
    Inventory::Inventory model;
    // One cell of three units gives room for 3. Adding singly stops at 2 and returns -1 with a
    // warning, whereas TryAddResource can still place the third unit and refuses the fourth.
    model.countCell = 1;
    model.sizeCell = 3;
    EXPECT_EQ(model.AddResource("a"), 1);
    EXPECT_EQ(model.AddResource("a"), 2);
    engine::LogCapture log;
    EXPECT_EQ(model.AddResource("a"), -1);
    EXPECT_TRUE(log.ContainsWarning("[Inventory] Превышен лимит инвентаря"));
    EXPECT_TRUE(model.TryAddResource("b", 1));
    EXPECT_FALSE(model.TryAddResource("b", 1));
}

TEST_F(ViewInventoryTest, TheHandedOverPartGoesIntoTheFirstEmptyCellAsTheStripsOwnCopy) {
    ViewInventory* strip = MakeGrid();
    strip->AddResource("hood", 1);
    DetailData selected("door_fl", "", TuningDetailType::None, "door_mesh", "paint", EBreak::Replacement);
    LoadCarOrder::SetSelectDetail(selected);

    strip->AddResourceNotif();

    ViewCellNotifRepair* part = PartIn(*strip, 1);
    EXPECT_EQ(part->Name, "door_fl");
    ASSERT_TRUE(part->DetailContent);
    EXPECT_EQ(*part->DetailContent, selected);
    // Changing the slot's record must leave the selected one alone, which shows that the two are
    // separate copies.
    part->DetailContent->BreakType = EBreak::None;
    EXPECT_EQ(LoadCarOrder::SelectDetail()->BreakType, EBreak::Replacement);
    // Only the door is in the stash: AddResource does not write to it, and the strip has not been
    // saved since the hood was added.
    EXPECT_EQ(DetailsStash::Read("default")->slots, (std::vector<SlotData>{{"door_fl", 1, ""}}));
}

}  // namespace
}  // namespace game
