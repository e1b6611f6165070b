// The repair bench, driven through the engine's pointer events: a strip part
// dragged onto the bench is repaired for money or refused back to its slot.
#include "cars/repair/repair_cell.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/ui/slider.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/warehouse/ware_inventory.hpp"
#include "frame/game_components.hpp"
#include "frame/wallet/coins.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game {
namespace {

using Inventory::CellAction;
using Inventory::ViewCellCountWrite;

/// The strip as the bench sees it: room, and what came back.
struct StripState {
    // HasRoomFor gives this answer whatever the part is, and a test may flip it while a repair is
    // running.
    bool room = true;
    // Copies of the records handed back, in order of return, so the size shows both a missing and
    // a doubled part.
    std::vector<DetailData> back;
};

// The bench owns its strip through a unique_ptr, so the fake keeps only a reference to the
// fixture's StripState. The test can then change the room and read the returned parts without
// reaching into the bench.
class FakeStrip final : public IRepairStrip {
public:
    explicit FakeStrip(StripState& state) : _state(state) {}
    bool HasRoomFor(const DetailData&) const override { return _state.room; }
    void AddResourceNotif() override {
        // The call carries no part: what comes back is whatever LoadCarOrder holds as selected at
        // this moment. The bench therefore has to select its repaired record before calling, and
        // with nothing selected no return is recorded.
        if (auto part = LoadCarOrder::SelectDetail()) _state.back.push_back(*part);
    }
    std::vector<SlotData> GetCurrentSlots() const override { return {}; }
    void ClearAllCells() override {}

private:
    StripState& _state;
};

class RepairCellTest : public engine::testing::UiTest {
protected:
    RepairCellTest() {
        RegisterGameComponents();
        engine::Image* dragImage = Box("DragImage", {0, 0}, {60, 60});
        drag = dragImage->GetGameObject().AddComponent<ViewCellCountWrite>();
        dragImage->GetGameObject().SetActive(false);
        grid = world.CreateObject("Strip")->AddComponent<ViewInventory>();
        grid->SetDragCell(drag);

        hood = MakeSlot("Hood", {-200, 0});
        door = MakeSlot("Door", {-200, 120});

        engine::Image* benchBox = Box("Bench", {200, 0}, {120, 120});
        auto* benchSlot = benchBox->GetGameObject().AddComponent<CellAction>();
        benchSlot->indexList = "RepairZone";
        engine::Image* partImage = Box("BenchPart", {0, 0}, {60, 60}, &benchBox->GetTransform());
        // The part's image lies over the middle of the bench box, exactly where the tests drop. It
        // must let the pointer through so that the drop reaches the box that carries RepairCell.
        partImage->raycastTarget = false;
        auto* benchView = partImage->GetGameObject().AddComponent<ViewCellCountWrite>();
        benchView->isRay = true;
        benchSlot->SetResource(benchView);
        // The bench starts with an empty view, which OnBench reports as an empty name.
        benchView->Clear();
        bench = benchBox->GetGameObject().AddComponent<RepairCell>();
        bench->cell = benchView;
        // Shorter than the default of 3 seconds; the Advance calls in the tests are chosen around
        // this value.
        bench->timeRepair = 2.f;
        bench->_inventory = grid;
        bench->UseStrip(std::make_unique<FakeStrip>(strip));

        wallet = world.CreateObject("Wallet")->AddComponent<Coins>();
        Frame();
    }

    // Builds a strip slot holding one unit of `key`. Every slot shares the single drag image, so
    // only one part can be dragged at a time.
    CellAction* MakeSlot(const std::string& key, glm::vec2 pos) {
        engine::Image* box = Box(key + "Slot", pos, {80, 80});
        auto* slot = box->GetGameObject().AddComponent<CellAction>();
        slot->indexList = "SavedInventory_parts";
        engine::Image* viewImage = Box(key + "View", {0, 0}, {60, 60}, &box->GetTransform());
        auto* view = viewImage->GetGameObject().AddComponent<ViewCellCountWrite>();
        view->_dragClone = drag;
        slot->SetResource(view);
        view->SaveOriginalTransform();
        view->SetView(Inventory::ViewItem{{key}, "icons/" + key}, key);
        view->SetCount(1);
        return slot;
    }

    // Replaces the balance instead of adding to it: the amount is written to the prefs and
    // LoadData reads it into the live wallet. The case loop below relies on this to start each
    // case with its own sum.
    void SetMoney(int money) {
        world.Prefs().SetInt("first_launch_v1", 1);
        world.Prefs().SetInt("coins", money);
        wallet->LoadData();
    }

    /// Drags the part of `slot` (whose record is `record`) onto the bench.
    void DropOnBench(CellAction* slot, EBreak state) {
        // The strip's part views make the dragged part the scene's selected part.
        DetailData dragged;
        dragged.Detail = slot->Resource()->Name;
        dragged.BreakType = state;
        // A value derived from the part's name, so a test can tell the original record from one
        // built anew from the key alone.
        dragged.baseMesh = "mesh_" + dragged.Detail;
        LoadCarOrder::SetSelectDetail(dragged);
        Drag(Centre(slot->GetTransform()), Screen({200, 0}));
    }

    // Corners 0 and 2 are diagonal, so their average is the middle of the box: (-240, -40) and
    // (-160, 40) give (-200, 0).
    static glm::vec2 Centre(const engine::Transform& t) {
        auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    static std::string Held(CellAction* slot) {
        const auto* view = slot->Resource();
        return view->Name.empty() ? "" : view->Name + " x" + std::to_string(view->Count);
    }
    std::string OnBench() const { return bench->cell->Name; }

    StripState strip;
    ViewInventory* grid = nullptr;
    ViewCellCountWrite* drag = nullptr;
    CellAction* hood = nullptr;
    CellAction* door = nullptr;
    RepairCell* bench = nullptr;
    Coins* wallet = nullptr;
};

TEST_F(RepairCellTest, APartToRepairIsPaidForRepairedAndHandedBackIntact) {
    SetMoney(25);
    DropOnBench(hood, EBreak::Repair);
    // 25 minus the default cost of 20.
    EXPECT_EQ(wallet->Coin(), 5);
    EXPECT_EQ(Held(hood), "") << "the unit left the strip";
    EXPECT_EQ(OnBench(), "Hood");
    EXPECT_TRUE(bench->IsBusy());

    // Half of the 2 second repair; the next step brings the total to 2.1, just past its end.
    world.Advance(1.0);
    EXPECT_TRUE(strip.back.empty()) << "not before the repair time";
    world.Advance(1.1);
    ASSERT_EQ(strip.back.size(), 1u);
    EXPECT_EQ(strip.back[0].Detail, "Hood");
    EXPECT_EQ(strip.back[0].BreakType, EBreak::None);
    EXPECT_EQ(strip.back[0].baseMesh, "mesh_Hood") << "the part's own record comes back";
    EXPECT_EQ(OnBench(), "");
    EXPECT_FALSE(bench->IsBusy());
}

TEST_F(RepairCellTest, ARefusedPartStaysInItsStripSlotAndCostsNothing) {
    struct Case {
        const char* name;
        int money;
        EBreak state;
    };
    // 19 is one short of the cost of 20. The other two cases have ample money, so only the damage
    // can be the reason for refusal.
    const Case cases[] = {
        {"too little money", 19, EBreak::Repair},
        {"a part to replace", 100, EBreak::Replacement},
        {"an intact part", 100, EBreak::None},
    };
    // All cases share one bench and one hood, so each also depends on the former having left the
    // hood in its slot.
    for (const Case& c : cases) {
        SetMoney(c.money);
        DropOnBench(hood, c.state);
        EXPECT_EQ(Held(hood), "Hood x1") << c.name;
        EXPECT_EQ(OnBench(), "") << c.name << ": the bench slot never took it";
        EXPECT_EQ(wallet->Coin(), c.money) << c.name;
        EXPECT_FALSE(bench->IsBusy()) << c.name;
        // Longer than a whole repair, so one started by mistake would have handed its part back by
        // now.
        world.Advance(3.0);
        EXPECT_TRUE(strip.back.empty()) << c.name << ": nothing to hand back, nothing doubled";
        EXPECT_FALSE(drag->GetGameObject().ActiveSelf()) << c.name;
    }
}

TEST_F(RepairCellTest, ABusyBenchRefusesASecondPartAndFinishesTheFirst) {
    SetMoney(100);
    DropOnBench(hood, EBreak::Repair);
    world.Advance(0.5);
    // This drag makes the door the scene's selected part while the hood is under repair. The hood
    // still has to come back, so the bench must work from its own record and not from the current
    // selection.
    DropOnBench(door, EBreak::Repair);
    EXPECT_EQ(Held(door), "Door x1") << "the second part stays in the strip";
    EXPECT_EQ(OnBench(), "Hood");
    EXPECT_EQ(wallet->Coin(), 80) << "paid once";
    EXPECT_TRUE(strip.back.empty()) << "the part under repair is not handed back early";

    // 2.5 seconds since the first drop, past the 2 second repair.
    world.Advance(2.0);
    ASSERT_EQ(strip.back.size(), 1u);
    EXPECT_EQ(strip.back[0].Detail, "Hood");
    EXPECT_EQ(strip.back[0].BreakType, EBreak::None) << "the paid repair went to the part it was paid for";
}

TEST_F(RepairCellTest, AFullStripKeepsTheRepairedPartOnTheBenchUntilThereIsRoom) {
    SetMoney(100);
    DropOnBench(hood, EBreak::Repair);
    // Closed only after the drop, so the repair has been accepted and paid for before the strip
    // fills up.
    strip.room = false;
    engine::LogCapture log;
    world.Advance(2.5);
    EXPECT_TRUE(strip.back.empty());
    EXPECT_EQ(OnBench(), "Hood");
    EXPECT_TRUE(bench->IsBusy()) << "it takes no other part meanwhile";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no room in the strip"));

    strip.room = true;
    // A single frame is enough for the waiting bench to notice the room and hand the part over,
    // with no new drop or payment.
    Frame();
    ASSERT_EQ(strip.back.size(), 1u);
    EXPECT_EQ(strip.back[0].BreakType, EBreak::None);
    EXPECT_EQ(OnBench(), "");
    EXPECT_FALSE(bench->IsBusy());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(RepairBenchTemplate, LoadsAsABenchWithItsSlotPlanesAndToastBesideTheWarehouse) {
    engine::testing::HeadlessWorld hw{{.realContent = true, .inMemoryPrefs = true}};
    RegisterGameComponents();
    // Capturing begins before the template is loaded, so errors logged during loading count too.
    engine::LogCapture log;
    engine::GameObject* tmpl = hw.GetWorld().GetContent().LoadTemplate("repair_bench");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* copy = hw.GetWorld().Instantiate(*tmpl);
    // The argument includes inactive objects in the search.
    auto* bench = copy->GetComponentInChildren<RepairCell>(true);
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(bench->cell && bench->RepairPlane && bench->mainRepairPlane && bench->repairPlane && bench->slider);
    EXPECT_EQ(bench->cost, 20);
    EXPECT_FALSE(bench->stripFullText.GetEnString().empty());
    auto* slot = bench->GetGameObject().GetComponent<Inventory::CellAction>();
    ASSERT_NE(slot, nullptr);
    // Slot and bench must share one view, or a dropped part would land in a view the bench does
    // not look at.
    EXPECT_EQ(slot->Resource(), bench->cell.Get());
    auto* warehouse = copy->GetComponentInChildren<WareInventory>(true);
    ASSERT_NE(warehouse, nullptr);
    EXPECT_TRUE(warehouse->cellPrefab);
    // Left empty on purpose: an offered parent is kept only when the warehouse has none, so one
    // set here would shut out the window's list.
    EXPECT_FALSE(warehouse->cellsParent) << "the warehouse window offers its list";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "the template loads cleanly";
}

}  // namespace
}  // namespace game
