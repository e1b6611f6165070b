// A car-parts grid set up by a scene file, as the repair scene's authors
// write it, then dragged from through the engine's pointer events.
#include <gtest/gtest.h>

#include "cars/inventory/view_inventory.hpp"
#include "engine/base/log.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/cell_isolation.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game::Inventory {
namespace {

// Objects point at each other by id. The slot and stack templates hang under an inactive parent,
// so they are not shown themselves. The strip refers to them, to the shared drag image and to
// First, whose position is that of slot 0. The repair slot and its stack are linked both ways,
// through _resource and OwnerCell.
constexpr const char* kStripScene = R"({ "objects": [
  { "id": 1, "name": "Hud", "components": [
      { "type": "RectTransform" }, { "type": "Canvas", "fields": { "sortingOrder": 1 } }, { "type": "GraphicRaycaster" } ] },
  { "id": 2, "name": "Templates", "active": false },
  { "id": 3, "name": "SlotTemplate", "parent": 2, "components": [
      { "type": "RectTransform", "fields": { "sizeDelta": { "x": 80, "y": 80 } } }, { "type": "Image" },
      { "type": "CellAction" } ] },
  { "id": 4, "name": "StackTemplate", "parent": 2, "components": [
      { "type": "RectTransform" }, { "type": "Image" }, { "type": "ViewCellCountWrite", "fields": { "Count": 1 } } ] },
  { "id": 5, "name": "DragImage", "parent": 1, "active": false, "components": [
      { "type": "RectTransform", "fields": { "sizeDelta": { "x": 60, "y": 60 } } }, { "type": "Image" },
      { "type": "ViewCellCountWrite" } ] },
  { "id": 6, "name": "First", "parent": 1, "components": [
      { "type": "RectTransform", "fields": { "anchoredPosition": { "x": -200, "y": -150 } } } ] },
  { "id": 7, "name": "Strip", "components": [
      { "type": "ViewInventory", "fields": {
          "parent": { "ref": 1 }, "plane": { "ref": 1 }, "inventory": { "countCell": 4, "sizeCell": 5 },
          "initCell": { "ref": 3 }, "noneCellCountWrite": { "ref": 4 }, "DragCell": { "ref": 5 },
          "maxX": 4, "offsetStep": { "x": 100, "y": 0 }, "offset": { "ref": 6 }, "saveKey": "details" } } ] },
  { "id": 8, "name": "Frame", "parent": 1, "components": [
      { "type": "RectTransform" }, { "type": "CellIsolation", "fields": { "inventory": { "ref": 7 }, "speed": 10 } } ] },
  { "id": 9, "name": "RepairSlot", "parent": 1, "components": [
      { "type": "RectTransform", "fields": { "anchoredPosition": { "x": 0, "y": 150 }, "sizeDelta": { "x": 80, "y": 80 } } },
      { "type": "Image" }, { "type": "CellAction", "fields": { "indexList": "RepairZone", "_resource": { "ref": 10 } } } ] },
  { "id": 10, "name": "RepairStack", "parent": 9, "components": [
      { "type": "RectTransform" }, { "type": "Image" }, { "type": "ViewCellCountWrite", "fields": { "OwnerCell": { "ref": 9 } } } ] }
] })";

class GridSceneTest : public engine::testing::UiTest {
protected:
    GridSceneTest() {
        RegisterPlayerComponents();
        RegisterCarInventoryComponents();
        // The scene brings its own canvas, so the fixture's is switched off and cannot take
        // pointer events meant for the scene.
        canvas->GetGameObject().SetActive(false);
    }
};

// Follows the path from scene text to a working grid: the load must log no errors, the strip must
// build the 4 slots it asks for, and a stack in the first slot must drag like a hand-made one.
TEST_F(GridSceneTest, AGridFromASceneFileBuildsItsSlotsAndItsStacksDragOntoARepairSlot) {
    // Created before the load, so errors logged during it are counted.
    engine::LogCapture log;
    world.LoadSceneFromText(kStripScene, "Strip");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    auto* grid = world.FindObjectOfType<ViewInventory>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->CellCount(), 4);
    Frame();

    // No frame runs between this call and the check, so the marker has to reach the slot within
    // the call, whatever its speed field says.
    grid->IsolationCheck(2);
    auto* frame = world.FindObjectOfType<CellIsolation>();
    EXPECT_EQ(static_cast<engine::RectTransform&>(frame->GetTransform()).AnchoredPosition(),
              grid->Cell(2)->Rect()->AnchoredPosition());

    InteractiveCell* view = grid->Cell(0)->Resource();
    view->SetView(ViewItem{{"Hood"}, "icons/hood"}, "Hood");
    // Replaces whatever count the view began with, so the single unit moved shows as 2 becoming 1.
    view->SetCount(2);
    // The two points are the anchored positions the scene gives to First and RepairSlot.
    Drag(Screen({-200, -150}), Screen({0, 150}));

    EXPECT_EQ(view->Count, 1);
    // Fetched after the drop, so the check holds whether the slot keeps its view or receives
    // another.
    InteractiveCell* repaired = world.Find("Hud/RepairSlot")->GetComponent<CellAction>()->Resource();
    ASSERT_NE(repaired, nullptr);
    EXPECT_EQ(repaired->Name, "Hood");
    EXPECT_EQ(repaired->Count, 1);
    EXPECT_FALSE(world.Find("Hud")->GetTransform().Find("DragImage")->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game::Inventory
