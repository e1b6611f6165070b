#pragma once
// A grid inventory: a fixed number of slots laid out in rows, each holding
// one stack view, with one shared drag image and a highlighted slot. In the
// repair scene it is the strip of car parts taken off the car; crafting and
// the mirrored item grids use it too.
//
// Each grid saves its contents per car model as an InventoryData record under
// saveKey + "::" + the car model. The repair strip also hands its parts to the
// tuning scene through the parts stash (DetailsStash): it writes the stash when
// it saves and takes a stash the tuning scene wrote when it loads.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "cars/inventory/inventory.hpp"
#include "cars/inventory/inventory_data.hpp"
#include "player/inventory/container_view_resource.hpp"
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

class DetailView;
class TuningDetailsConfig;

class ViewInventory : public engine::Component {
public:
    /// Name of the tuning parts catalogue that tells tuning keys from part ids.
    std::string tuningConfig = "TuningDetailsConfig";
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

    /// The car model of the current repair order ("BMW", ...); "default" when no
    /// repair scene has run. The last order stays current after its scene closed.
    static std::string GetRepairCarId();
    static std::string GetRepairCarIdSafe() { return GetRepairCarId(); }
    /// saveKey + "::" + the car model, fixed when the grid is created.
    const std::string& SaveKeyTyped() const { return _saveKeyTyped; }

    /// The grid's shared drag image, drawn above the slots.
    Inventory::InteractiveCell* DragCell() const;
    void SetDragCell(Inventory::InteractiveCell* cell);

    /// Builds `count` slots from the templates, replacing the slot list.
    void CreateInventory(int count);
    /// Rebuilds or clears the slots, restores them from the saved record and,
    /// for the repair strip, takes over a stash the tuning scene wrote.
    void LoadInventory();
    /// Lays the model's counts out into slots, sizeCell per slot.
    void View();
    /// Puts the repair scene's selected part into the first empty slot and adds it to the stash.
    void AddResourceNotif();
    /// Crafting: adds `count` to the first stack of `key` (no stack limit) or fills an empty slot.
    void AddResource(const std::string& key, int count);
    /// One more unit through the model, shown in the slot of that key or the first empty one.
    void AddResource(const std::string& key);
    bool CanAddResource(std::string_view key) const;
    bool CanAddToStack(std::string_view key) const;
    bool CanOpenNewSlot(std::string_view key) const;
    bool ContainsResource(std::string_view key) const;
    /// Units per key over the occupied slots.
    std::map<std::string, int> GetResourceCounts() const;
    /// Takes `count` units of `key` out of the slots in order.
    void RemoveFromInventory(const std::string& key, int count);
    /// Shows `count` of `key` in `cell`; nothing for a count below 1.
    void ActiveCell(Inventory::CellAction* cell, const Inventory::ViewItem& view, const std::string& key, int count);

    /// How to show a key: its view, the car part to take part data from and, for a
    /// tuning key, the part id of the slot it replaces. False when it cannot be shown.
    struct Resolved {
        Inventory::ViewItem view;
        engine::Handle<DetailView> part;
        std::string basePlace;
    };
    bool TryResolveViewAndTemplate(const std::string& key, Resolved& out);
    /// Gives a car-part slot its own record for `key` (other slots are left alone).
    void EnsureDetailContentSmart(Inventory::CellAction* cell, const std::string& key, const DetailView* part,
                                  const std::string& basePlace);

    /// One record per slot, in slot order, empty slots included.
    virtual std::vector<SlotData> LogicSave() const;
    std::vector<SlotData> GetCurrentSlots() const { return LogicSave(); }
    /// Writes the grid record; the repair strip then replaces the stash with it.
    void SaveInventory();
    void ClearAllCells();
    void ClearInventory() { ClearAllCells(); }
    /// The repair strip only (other grids hold no car parts): the stash becomes the strip.
    void ReplaceDetailsStashWithCurrentInventory();
    /// The repair strip takes over a stash the tuning scene wrote: it comes to
    /// hold exactly the stash's parts, the stash keys go, and the strip saves.
    void MergeBaseDetailsFromTuningStash();
    /// A part went into the repair strip: one more in the current car's stash, sender "repair".
    static void SaveBaseDetailAfterRepair(const std::string& key, int count);
    /// A part left the strip for the car: taken out of the current car's stash.
    static void DecrementFromDetailsStash(const std::string& key, int count);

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
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<ViewInventory>& t);

private:
    const TuningDetailsConfig* TuningCatalogue();
    const Inventory::ContainerViewResource* Views();
    const Inventory::ViewItem* ViewOf(std::string_view key);
    /// The first slot whose view holds no key; null when every slot is taken.
    Inventory::CellAction* FirstEmptyCell() const;
    int OccupiedCount() const;
    /// Empties slot `cell`; its view tells the listeners.
    void ClearCell(Inventory::CellAction& cell);
    /// Whether this grid may write its record: a warehouse grid that was never
    /// built would write an empty record over the stored one.
    bool MaySave() const { return _built; }
    /// Every slot and its view still exist.
    bool CellsIntact() const;

    std::string _saveKeyTyped;
    std::map<std::string, Inventory::ViewItem, std::less<>> _runtimeViews;
    std::shared_ptr<const TuningDetailsConfig> _tuning;
    std::string _tuningName;
    std::shared_ptr<const Inventory::ContainerViewResource> _views;
    std::string _viewsName;
    bool _built = false;
    engine::Handle<Inventory::InteractiveCell> _dragCell;
    std::vector<engine::Handle<Inventory::CellAction>> _cells;
    int _cellActive = 0;
};

}  // namespace game
