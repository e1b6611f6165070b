#include "cars/repair/part_strip.hpp"

#include "cars/inventory/view_inventory.hpp"

namespace game {

const std::string& StripKey(const DetailData& part) {
    return part.TunningDetailKey.empty() ? part.Detail : part.TunningDetailKey;
}

bool ViewInventoryStrip::HasRoomFor(const DetailData& part) const {
    const ViewInventory* view = _view.Get();
    const std::string& key = StripKey(part);
    return view && !key.empty() && view->CanAddResource(key) && view->CanOpenNewSlot(key);
}

void ViewInventoryStrip::AddResourceNotif() {
    if (ViewInventory* view = _view.Get()) view->AddResourceNotif();
}

std::vector<SlotData> ViewInventoryStrip::GetCurrentSlots() const {
    const ViewInventory* view = _view.Get();
    return view ? view->GetCurrentSlots() : std::vector<SlotData>{};
}

void ViewInventoryStrip::ClearAllCells() {
    if (ViewInventory* view = _view.Get()) view->ClearAllCells();
}

}  // namespace game
