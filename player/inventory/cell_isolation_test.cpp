// A car-parts grid built from its templates, its highlighted slot and the
// frame that marks it, and what its slots tell the grid's listeners.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "cars/inventory/view_inventory.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/cell_isolation.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game::Inventory {
namespace {

// Gives each test the same scene: a grid of six slots, four to a row, a hidden drag image, and a
// marker frame that listens to the grid.
class GridTest : public engine::testing::UiTest {
protected:
    GridTest() {
        RegisterPlayerComponents();
        RegisterCarInventoryComponents();
        // Templates live under an inactive root so that they never take part themselves.
        engine::GameObject* templates = world.CreateObject("Templates");
        templates->SetActive(false);
        engine::Image* slotImage = Box("Slot", {0, 0}, {80, 80}, &templates->GetTransform());
        auto* slotTemplate = slotImage->GetGameObject().AddComponent<CellAction>();
        engine::Image* viewImage = Box("Stack", {0, 0}, {60, 60}, &templates->GetTransform());
        auto* viewTemplate = viewImage->GetGameObject().AddComponent<ViewCellCountWrite>();

        engine::Image* dragImage = Box("DragImage", {0, 0}, {60, 60});
        drag = dragImage->GetGameObject().AddComponent<ViewCellCountWrite>();
        dragImage->GetGameObject().SetActive(false);

        // Slot 0 takes its position from this rectangle, and the other slots are counted from it.
        engine::RectTransform* first = Rect("First", {-270, 0}, {10, 10});
        grid = world.CreateObject("Strip")->AddComponent<ViewInventory>();
        grid->parent = &canvas->GetTransform();
        grid->plane = canvas;
        grid->initCell = slotTemplate;
        grid->noneCellCountWrite = viewTemplate;
        grid->SetDragCell(drag);
        grid->maxX = 4;
        // The negative y step puts each further row below the one before.
        grid->offsetStep = {90.f, -90.f};
        grid->offset = first;
        // The slots carry this key as their indexList.
        grid->saveKey = "details";
        // Comes after the fields above, since the slots are built from them.
        grid->CreateInventory(6);

        frame = Rect("Frame", {0, 0}, {84, 84})->GetGameObject().AddComponent<CellIsolation>();
        frame->inventory = grid;
        frame->speed = 20.f;
        // Lets the marker's Start run, so it is subscribed before a test highlights a slot.
        Frame();
    }
    glm::vec2 FramePos() const {
        return static_cast<engine::RectTransform&>(frame->GetTransform()).AnchoredPosition();
    }
    static glm::vec2 SlotPos(CellAction* slot) { return slot->Rect()->AnchoredPosition(); }

    ViewInventory* grid = nullptr;
    ViewCellCountWrite* drag = nullptr;
    CellIsolation* frame = nullptr;
};

TEST_F(GridTest, SlotsAreLaidOutInRowsOfMaxXWithTheirIndexRoleAndEmptyHiddenViews) {
    ASSERT_EQ(grid->CellCount(), 6);
    for (int i = 0; i < 6; ++i) {
        CellAction* slot = grid->Cell(i);
        EXPECT_EQ(slot->ID, i);
        EXPECT_EQ(slot->indexList, "details");
        EXPECT_EQ(slot->_view.Get(), grid);
        ASSERT_NE(slot->Resource(), nullptr);
        EXPECT_EQ(slot->Resource()->OwnerCell.Get(), slot);
        EXPECT_EQ(slot->Resource()->GetTransform().Parent(), &slot->GetTransform());
        EXPECT_FALSE(slot->Resource()->GetGameObject().ActiveSelf()) << "an empty view is hidden";
        // Slot 5 has column 5 % 4 = 1 and row 5 / 4 = 1, which gives (-180, -90).
        const glm::vec2 expected{-270.f + 90.f * float(i % 4), -90.f * float(i / 4)};
        EXPECT_EQ(SlotPos(slot), expected) << i;
    }
    // Among siblings the higher index is drawn later and so ends up on top.
    for (int i = 0; i < 6; ++i)
        EXPECT_GT(drag->GetTransform().GetSiblingIndex(), grid->Cell(i)->GetTransform().GetSiblingIndex())
            << "the drag image is drawn above the slots";
}

TEST_F(GridTest, TheFrameFollowsTheHighlightWhichWrapsAroundTheGrid) {
    // An index past the end goes to slot 0 and not to the remainder: 17 gives 0, although 17 % 6
    // is 5. Going below zero gives the last slot, so -1 becomes 5.
    const std::tuple<int, int> cases[] = {{2, 2}, {5, 5}, {6, 0}, {-1, 5}, {17, 0}};
    for (auto [asked, shown] : cases) {
        grid->IsolationCheck(asked);
        EXPECT_EQ(grid->ActiveCellIndex(), shown) << asked;
        EXPECT_EQ(FramePos(), SlotPos(grid->Cell(shown))) << asked;
    }
}

TEST_F(GridTest, TouchingAnEmptySlotOrTurningTheWheelMovesTheFrame) {
    // The slot's view is hidden while empty, so the press reaches the slot itself. Its
    // OnPointerDown passes the ID to IsolationCheck, and the grid's announcement then moves the
    // frame.
    Click(Screen(SlotPos(grid->Cell(3))));
    EXPECT_EQ(grid->ActiveCellIndex(), 3);
    EXPECT_EQ(FramePos(), SlotPos(grid->Cell(3)));

    input.Scroll({0.f, -1.f});
    Frame();
    EXPECT_EQ(grid->ActiveCellIndex(), 4) << "wheel down: one slot on";
    input.Scroll({0.f, 1.f});
    // Each wheel notch gets its own frame, so the highlight goes from 4 to 3 and then to 2.
    Frame();
    input.Scroll({0.f, 1.f});
    Frame();
    EXPECT_EQ(grid->ActiveCellIndex(), 2) << "wheel up: towards slot 0";
    EXPECT_EQ(FramePos(), SlotPos(grid->Cell(2)));
}

TEST_F(GridTest, TheSmoothMoveGoesAtMostSpeedPerFrameAndANewMoveCancelsTheOld) {
    // The frame starts at (0, 0) with speed 20. MoveTo takes a step before its first wait, so the
    // position has already changed when the call returns.
    frame->SetPosAsync({100.f, 0.f});
    EXPECT_EQ(FramePos(), glm::vec2(20.f, 0.f)) << "the first step runs at once";
    Frame();
    EXPECT_EQ(FramePos(), glm::vec2(40.f, 0.f));
    // From (40, 0) the new target is 30 away: 20 are covered at once and the remaining 10 in the
    // next frame. Three frames are therefore more than enough.
    frame->SetPosAsync({40.f, -30.f});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(FramePos(), glm::vec2(40.f, -30.f));
    // A first move that was still alive would pull the frame back towards (100, 0) during these
    // frames.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(FramePos(), glm::vec2(40.f, -30.f)) << "the cancelled move does not come back";
}

TEST_F(GridTest, DraggingFromTheGridUsesItsDragImageAndTellsTheGridWhatTheSlotHoldsNow) {
    std::vector<std::tuple<int, std::string, int>> changes;
    // Records every report as slot index, item key and count, in order of arrival.
    grid->OnSlotChanged.Add([&](int slot, std::string key, int count) { changes.emplace_back(slot, key, count); });
    InteractiveCell* view = grid->Cell(1)->Resource();
    view->SetView(ViewItem{{"Wheel"}, "icons/wheel"}, "Wheel");
    view->SetCount(2);
    // Drops whatever was reported while the slot was being filled, so that only the effect of the
    // drags is compared.
    changes.clear();

    engine::Image* repairBox = Box("Repair", {0, 200}, {80, 80});
    // This slot stands outside the grid and its _view stays empty, so it has no grid to report to.
    auto* repair = repairBox->GetGameObject().AddComponent<CellAction>();
    repair->indexList = std::string(kRepairZone);
    engine::Image* repairViewImage = Box("RepairView", {0, 0}, {60, 60}, &repairBox->GetTransform());
    // The new view has no name yet, so SetResource hides it until an item arrives.
    repair->SetResource(repairViewImage->GetGameObject().AddComponent<ViewCellCountWrite>());

    // One drag onto the repair slot moves a single unit, so the grid slot goes from 2 wheels to 1.
    Drag(Screen(SlotPos(grid->Cell(1))), Screen({0, 200}));

    EXPECT_EQ(view->DragImage(), drag) << "taken from the grid at the first drag";
    EXPECT_FALSE(drag->GetGameObject().ActiveSelf());
    EXPECT_EQ(repair->Resource()->Name, "Wheel");
    EXPECT_EQ(changes, (std::vector<std::tuple<int, std::string, int>>{{1, "Wheel", 1}}))
        << "only the grid's own slot reports; the drag image and the repair slot do not";

    // The second drag takes the last unit: the grid slot reports an empty key with count 0 and its
    // view is hidden, while the repair slot now holds 2.
    Drag(Screen(SlotPos(grid->Cell(1))), Screen({0, 200}));
    // Looks at the last report only, because the list still contains the one from the first drag.
    EXPECT_EQ(changes.back(), (std::tuple<int, std::string, int>{1, "", 0}));
    EXPECT_FALSE(view->GetGameObject().ActiveSelf());
    EXPECT_EQ(repair->Resource()->Count, 2);
}

}  // namespace
}  // namespace game::Inventory
