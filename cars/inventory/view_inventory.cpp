#include "cars/inventory/view_inventory.hpp"

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game {

using Inventory::CellAction;
using Inventory::InteractiveCell;

InteractiveCell* ViewInventory::DragCell() const { return _dragCell.Get(); }
void ViewInventory::SetDragCell(InteractiveCell* cell) { _dragCell = cell; }

CellAction* ViewInventory::Cell(int i) const {
    if (i < 0 || i >= CellCount()) return nullptr;
    return _cells[static_cast<std::size_t>(i)].Get();
}

void ViewInventory::Awake() {
    CreateInventory(inventory.countCell);
    if (engine::GameObject* panel = inventoryAll.Get()) panel->SetActive(false);
}

void ViewInventory::CreateInventory(int count) {
    _cells.clear();
    CellAction* slotTemplate = initCell.Get();
    InteractiveCell* viewTemplate = noneCellCountWrite.Get();
    if (count > 0 && (!slotTemplate || !viewTemplate)) {
        engine::LogError("[ViewInventory] '{}': the slot or stack-view template is missing", GetGameObject().Name());
        return;
    }
    engine::World& world = GetWorld();
    const glm::vec3 origin = offset ? offset->Position() : GetTransform().Position();
    int column = 0;
    int row = 0;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at = origin + glm::vec3(offsetStep.x * float(column), offsetStep.y * float(row), 0.f);
        engine::GameObject* slotObject =
            world.Instantiate(slotTemplate->GetGameObject(), at, glm::quat(1.f, 0.f, 0.f, 0.f), parent.Get());
        auto* slot = slotObject ? slotObject->GetComponent<CellAction>() : nullptr;
        if (!slot) break;
        slot->_view = this;
        slot->indexList = saveKey;
        slot->ID = i;

        engine::GameObject* viewObject = world.Instantiate(viewTemplate->GetGameObject(), &slot->GetTransform(), false);
        auto* view = viewObject ? viewObject->GetComponent<InteractiveCell>() : nullptr;
        if (view) {
            view->Create(plane.Get(), slot, i, this);
            slot->SetResource(view);
            view->GetTransform().SetLocalPosition(glm::vec3(offset_cell, offset_cell, 0.f));
            view->SaveOriginalTransform();
        }
        _cells.emplace_back(slot);

        if (column + 1 < maxX) {
            ++column;
        } else {
            column = 0;
            ++row;
        }
    }
    // The drag image is drawn above the slots.
    if (InteractiveCell* drag = DragCell()) drag->GetTransform().SetAsLastSibling();
}

void ViewInventory::IsolationCheck(int n) {
    const int count = CellCount();
    if (count == 0) return;
    if (n >= count) n = 0;
    if (n < 0) n = count - 1;
    _cellActive = n;
    ScrollView.Raise(Cell(n));
}

void ViewInventory::RaiseSlotChanged(int slot, const std::string& key, int count) { OnSlotChanged.Raise(slot, key, count); }

void ViewInventory::Update() {
    const float wheel = GetWorld().Input().GetAxis("Mouse ScrollWheel");
    if (wheel == 0.f) return;
    IsolationCheck(wheel > 0.f ? _cellActive - 1 : _cellActive + 1);
}

void ViewInventory::Describe(engine::TypeBuilder<ViewInventory>& t) {
    t.Field("inventoryAll", &ViewInventory::inventoryAll);
    t.Field("parent", &ViewInventory::parent);
    t.Field("plane", &ViewInventory::plane);
    t.Field("inventory", &ViewInventory::inventory);
    t.Field("initCell", &ViewInventory::initCell);
    t.Field("DragCell", &ViewInventory::_dragCell);
    t.Field("noneCellCountWrite", &ViewInventory::noneCellCountWrite);
    t.Field("containerViewView", &ViewInventory::containerViewView);
    t.Field("maxX", &ViewInventory::maxX);
    t.Field("offsetStep", &ViewInventory::offsetStep);
    t.Field("offset", &ViewInventory::offset);
    t.Field("offset_cell", &ViewInventory::offset_cell);
    t.Field("saveKey", &ViewInventory::saveKey);
    t.Field("isWarehouse", &ViewInventory::isWarehouse);
    t.Field("isRepairStrip", &ViewInventory::isRepairStrip);
}

}  // namespace game
