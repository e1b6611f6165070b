// The fitting cell in a repair scene with a real strip: what fitting a part
// does to the car, the strip's stash and the tuning run's stored base parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/details_stash.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/car_cell.hpp"
#include "cars/repair/repair_scene_test_fixture.hpp"
#include "engine/di/di_container.hpp"
#include "engine/json/json_utility.hpp"
#include "player/inventory/cell_action.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {
namespace {

// The loader and a strip of four cells, as the repair scene holds them.
const char* kSceneWithStrip = R"({"objects":[
    {"id":1,"name":"Car Stand"},
    {"id":2,"name":"Car Loader","components":[{"id":3,"type":"LoadCarOrder","fields":{"carTarget":{"ref":1},"config":""}}]},
    {"id":10,"name":"Hud","components":[{"type":"RectTransform"},{"type":"Canvas"}]},
    {"id":11,"name":"Templates","active":false},
    {"id":12,"name":"SlotTemplate","parent":11,"components":[{"type":"RectTransform"},{"type":"CellAction"}]},
    {"id":13,"name":"PartTemplate","parent":11,"components":[{"type":"RectTransform"},
        {"type":"ViewCellNotifRepair","fields":{"model":""}}]},
    {"id":14,"name":"Strip","parent":10,"components":[{"type":"ViewInventory","fields":{
        "parent":{"ref":10},"plane":{"ref":10},"inventory":{"countCell":4,"sizeCell":1},
        "initCell":{"ref":12},"noneCellCountWrite":{"ref":13},"containerViewView":"TestViews",
        "tuningConfig":"","maxX":4,"saveKey":"strip","isRepairStrip":true}}]}]})";

const char* kViews = R"({"viewItems": [
    {"key": "hood", "view": {"prefab": [], "icon": "icon_hood"}},
    {"key": "door_fl", "view": {"prefab": [], "icon": "icon_door"}},
    {"key": "hood_sport", "view": {"prefab": [], "icon": "icon_hood_sport"}}]})";

// Opens a repair scene around a real strip and a real CarCell, so a test can follow one part from
// strip to car and into the saved records.
class CarCellSceneTest : public testing::RepairOverGarageTest {
protected:
    CarCellSceneTest() {
        hw.AddFile("resources/TestViews.json", kViews);
        // The hood has no bolts and is fitted at once, while the door has three and takes the
        // screwing-on path.
        MakeWorld({{"hood", -1}, {"door_fl", 3}}, kSceneWithStrip);
    }

    // Disposing lets the cell clear Instance() before the next test. The container is still null
    // if OpenWith stopped at an early assertion.
    ~CarCellSceneTest() override {
        if (container) container->DisposeAll();
    }

    /// Opens the scene with `opening` in the strip and makes its fitting cell.
    void OpenWith(const std::vector<SlotData>& opening) {
        // Saved before the scene opens so that the strip finds these parts when it loads.
        Prefs().SetString("strip::BMW", engine::JsonUtility::ToJson(InventoryData{opening}));
        Open(MakeOrder({}));
        for (engine::GameObject* root : W().GetSceneByName("Repair").GetRootGameObjects())
            if (auto* found = root->GetComponentInChildren<ViewInventory>(true)) strip = found;
        ASSERT_NE(strip, nullptr);
        container = std::make_unique<engine::DiContainer>(W(), W().GetSceneByName("Repair"));
        // The strip is bound before the cell is created, because CarCell::Inject picks it up from
        // the container. Without it the cell would count an empty strip.
        container->Bind<ViewInventory>().FromInstance(strip);
        container->BindInterfacesAndSelfTo<CarCell, engine::IInitializable, engine::IDisposable>().AsSingle();
        // Initialize sets Instance() and records the opening counts, so whatever enters the strip
        // after this is a later arrival.
        container->InitializeAll();
        ASSERT_NE(CarCell::Instance(), nullptr);
    }

    /// The part comes off the car into the strip, as the bolt machine hands it over.
    void Unscrew(const std::string& id) {
        TakeOff(id);
        // AddResourceNotif takes no argument, so the part has to be selected first.
        LoadCarOrder::SetSelectDetail(Part(id)->GetDetailData());
        strip->AddResourceNotif();
    }

    /// The strip's first part view with that key.
    ViewCellNotifRepair* InStrip(const std::string& key) const {
        for (int i = 0; i < strip->CellCount(); ++i) {
            // An empty cell has a null resource, which the cast passes on as null.
            auto* view = dynamic_cast<ViewCellNotifRepair*>(strip->Cell(i)->Resource());
            if (view && view->Name == key && view->DetailContent) return view;
        }
        return nullptr;
    }

    // Adds up the units over all slots with that key; a stash that cannot be read counts as 0.
    static int InStash(const std::string& key) {
        int count = 0;
        if (auto stash = DetailsStash::Read("BMW"))
            for (const SlotData& slot : stash->slots)
                if (slot.key == key) count += slot.count;
        return count;
    }

    static std::string Stored() { return WareInventorySaves::Format(WareInventorySaves::LoadRecords()); }

    ViewInventory* strip = nullptr;
    std::unique_ptr<engine::DiContainer> container;
};

// The strip opened with one hood, so Fit finds one opening part loose and returns 0 left after it.
// One stored hood for this model is more than 0, so that record is removed.
TEST_F(CarCellSceneTest, AStockPartFromTheTuningRunTakesItsStoredBasePart) {
    WareInventorySaves::SaveRecords({{"BMW", "hood"}, {"Tahoe", "hood"}});
    OpenWith({{"hood", 1, "None"}});
    TakeOff("hood");
    ViewCellNotifRepair* hood = InStrip("hood");
    ASSERT_NE(hood, nullptr);
    ASSERT_TRUE(hood->OfferToCar());
    EXPECT_TRUE(Part("hood")->IsSet);
    EXPECT_TRUE(Part("hood")->GetGameObject().ActiveSelf());
    EXPECT_EQ(Stored(), "Tahoe;hood") << "this car model's stored part went with it, another model's stayed";
}

// The strip opened empty, so Fit returns none and the stored record is left alone, although the id
// is the same. The stash still loses the unit.
TEST_F(CarCellSceneTest, AStockPartUnscrewedHereLeavesTheTuningRunsStoredPartOwed) {
    WareInventorySaves::SaveRecords({{"BMW", "hood"}});
    OpenWith({});
    Unscrew("hood");
    ViewCellNotifRepair* hood = InStrip("hood");
    ASSERT_NE(hood, nullptr);
    ASSERT_TRUE(hood->OfferToCar());
    EXPECT_TRUE(Part("hood")->IsSet);
    EXPECT_EQ(Stored(), "BMW;hood");
    EXPECT_EQ(InStash("hood"), 0) << "the fitted part left the stash";
}

// The setup matches the first test except for the tuning key, which makes AddDetail skip
// SettleTuningWarehouse.
TEST_F(CarCellSceneTest, ATuningPartNeverTakesAStoredBasePart) {
    WareInventorySaves::SaveRecords({{"BMW", "hood"}});
    OpenWith({{"hood", 1, "None"}});
    TakeOff("hood");
    // A copy, so setting the tuning key leaves the record of the part on the car alone.
    DetailData sport = Part("hood")->GetDetailData();
    sport.TunningDetailKey = "hood_sport";
    ASSERT_TRUE(CarCell::Instance()->AddDetail(&sport));
    EXPECT_EQ(Stored(), "BMW;hood");
}

TEST_F(CarCellSceneTest, AFittedSlotRefusesAnotherPartAndStaysAsItWas) {
    // The spare is marked for repair while the hood on the car is undamaged, so a record applied
    // by mistake would show in BreakType.
    OpenWith({{"hood", 1, "Repair"}});
    DetailView* hood = Part("hood");
    hood->IsSet = false;  // placed, still being screwed on in another way of counting
    ViewCellNotifRepair* spare = InStrip("hood");
    ASSERT_NE(spare, nullptr);
    // The hood is active and not missing, which AddDetail treats as occupied whatever IsSet says.
    // It returns before it writes anything to the part.
    EXPECT_FALSE(spare->OfferToCar());
    EXPECT_FALSE(hood->IsSet) << "a refusal never calls the slot fitted";
    EXPECT_EQ(hood->GetDetailData().BreakType, EBreak::None);
}

TEST_F(CarCellSceneTest, APartWithBoltsIsPlacedUnfittedWithNoBoltDrivenIn) {
    OpenWith({});
    DetailView* door = Part("door_fl");
    ASSERT_NE(door, nullptr);
    // Missing from the start: its bolt counter still holds the template's full count.
    door->IsSet = false;
    // Missing and inactive together describe an empty slot; either one alone is enough for
    // AddDetail to accept a part.
    door->GetDetailData().missing = true;
    door->GetGameObject().SetActive(false);
    ASSERT_EQ(door->BoltCheck, 3);
    // The offered record is a separate copy marked as present, while the slot on the car stays
    // missing until AddDetail fills it.
    DetailData record = door->GetDetailData();
    record.missing = false;
    ASSERT_TRUE(CarCell::Instance()->AddDetail(&record));
    EXPECT_TRUE(door->GetGameObject().ActiveSelf());
    // A bolt count of 3 leads to ShowScrewingOn, which resets BoltCheck from 3 to 0 and leaves
    // IsSet false.
    EXPECT_FALSE(door->IsSet) << "fitted only once every bolt is driven in";
    EXPECT_FALSE(door->GetDetailData().missing);
    EXPECT_EQ(door->BoltCheck, 0) << "one bolt must not finish it";
}

}  // namespace
}  // namespace game
