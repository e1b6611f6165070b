#pragma once
// A grid inventory: a fixed number of slots laid out in rows, each holding
// one stack view, with one shared drag image and a highlighted slot. In the
// repair scene it is the strip of car parts taken off the car; crafting and
// the mirrored item grids use it too.
//
// So far the grid builds its slots, highlights a slot (wheel or touch) and
// tells its listeners when a slot's content changes; saving, loading and the
// parts stash come with the repair scene.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cars/inventory/inventory.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

namespace game::Inventory {
class CellAction;
class InteractiveCell;
}  // namespace game::Inventory

namespace game {

class ViewInventory : public engine::Component {
public:
    /// The grid's panel; hidden at the end of set-up.
    engine::Handle<engine::GameObject> inventoryAll;
    /// Parent of the created slots.
    engine::Handle<engine::Transform> parent;
    /// The canvas the stack views are dragged on.
    engine::Handle<engine::Canvas> plane;
    Inventory::Inventory inventory;
    /// Template of a slot.
    engine::Handle<Inventory::CellAction> initCell;
    /// Template of the stack view placed in every slot.
    engine::Handle<Inventory::InteractiveCell> noneCellCountWrite;
    /// Name of the item catalogue asset (content/resources).
    std::string containerViewView;
    /// Slots per row.
    int maxX = 1;
    /// From one slot to the next: x per column, y per row.
    glm::vec2 offsetStep{0.f};
    /// Where the first slot sits.
    engine::Handle<engine::RectTransform> offset;
    /// Local x and y of the stack view inside its slot.
    float offset_cell = 0.f;
    std::string saveKey;
    bool isWarehouse = false;
    /// The repair scene's strip of car parts: the only grid whose saves replace
    /// the car model's parts stash (see DetailsStash). Off for every other grid.
    bool isRepairStrip = false;

    /// The highlighted slot changed.
    engine::Event<Inventory::CellAction*> ScrollView;
    /// A slot's content changed: slot number, key, count.
    engine::Event<int, std::string, int> OnSlotChanged;

    /// The grid's shared drag image, drawn above the slots.
    Inventory::InteractiveCell* DragCell() const;
    void SetDragCell(Inventory::InteractiveCell* cell);

    /// Builds `count` slots from the templates, replacing the slot list.
    void CreateInventory(int count);
    /// Highlights slot `n`, wrapped into the grid (at or past the end: the first slot; below 0:
    /// the last), and raises ScrollView with it.
    void IsolationCheck(int n);
    void RaiseSlotChanged(int slot, const std::string& key, int count);

    int CellCount() const { return static_cast<int>(_cells.size()); }
    /// Slot `i`, or null outside the grid.
    Inventory::CellAction* Cell(int i) const;
    int ActiveCellIndex() const { return _cellActive; }

    void Awake() override;
    /// The mouse wheel moves the highlight one slot.
    void Update() override;

    static void Describe(engine::TypeBuilder<ViewInventory>& t);

private:
    engine::Handle<Inventory::InteractiveCell> _dragCell;
    std::vector<engine::Handle<Inventory::CellAction>> _cells;
    int _cellActive = 0;
};

}  // namespace game
