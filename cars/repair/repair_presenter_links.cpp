/*
 * Passes each strip, warehouse and badge call on to a component of the scene. The grid and the
 * warehouse are looked up through their handles anew on each call; when one is gone, queries
 * answer false or an empty list and commands do nothing. The badge holds a plain reference and
 * makes no such check.
 */
#include "cars/repair/repair_presenter_links.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/part_strip.hpp"
#include "cars/repair/repair_car.hpp"
#include "cars/warehouse/ware_inventory.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"

namespace game {

bool ViewInventoryRepairStrip::HasRoomFor(const DetailData& part) const {
    const ViewInventory* view = _view.Get();
    const std::string& key = StripKey(part);
    // The grid's own hand-over refuses silently exactly when one of these fails.
    return view && !key.empty() && view->CanAddResource(key) && view->CanOpenNewSlot(key);
}

void ViewInventoryRepairStrip::AddResourceNotif() {
    if (ViewInventory* view = _view.Get()) view->AddResourceNotif();
}

std::vector<SlotData> ViewInventoryRepairStrip::GetCurrentSlots() const {
    const ViewInventory* view = _view.Get();
    return view ? view->GetCurrentSlots() : std::vector<SlotData>{};
}

void ViewInventoryRepairStrip::ClearAllCells() {
    if (ViewInventory* view = _view.Get()) view->ClearAllCells();
}

void WareInventoryStore::LoadAll() {
    if (WareInventory* warehouse = _warehouse.Get()) warehouse->LoadAll();
}

void WareInventoryStore::SaveAll() {
    if (WareInventory* warehouse = _warehouse.Get()) warehouse->SaveAll();
}

void WareInventoryStore::AddWarehouseDetail(const DetailData& data, std::string_view carId) {
    if (WareInventory* warehouse = _warehouse.Get()) warehouse->AddWarehouseDetail(data, carId);
}

// Three cases: a warehouse without a list adopts `parent`, one whose list already is `parent`
// stays as it is, and one with another list has it moved under `parent` and switched on.
void WareInventoryStore::OfferCellsParent(engine::Transform* parent) {
    WareInventory* warehouse = _warehouse.Get();
    if (!warehouse || !parent) return;
    engine::Transform* list = warehouse->cellsParent.Get();
    if (!list) {
        warehouse->cellsParent = parent;
        return;
    }
    // After a first offer was adopted, a second offer of the same parent arrives here; without
    // this return the list would be made its own parent.
    if (list == parent) return;
    // The scene's list is hidden until a window shows it: inside the window it hides with it.
    list->SetParent(parent, false);
    list->GetGameObject().SetActive(true);
}

engine::Event<>& RepairCarBadge::NotifCheck() { return _car.NotifCheck(); }
bool RepairCarBadge::IsNotif() const { return _car.IsNotif(); }

}  // namespace game
