#include "cars/repair/part_strip.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "engine/base/log.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game {
namespace {
// The strip's hand-over grows with the inventory's own work; until it lands the
// call says so instead of pretending the part arrived.
template <typename View>
void HandSelectedPartTo(View& view) {
    if constexpr (requires { view.AddResourceNotif(); }) {
        view.AddResourceNotif();
    } else {
        engine::LogError("[RepairCar] the parts strip '{}' cannot take parts yet", view.GetGameObject().Name());
    }
}
}  // namespace

const std::string& StripKey(const DetailData& part) {
    return part.TunningDetailKey.empty() ? part.Detail : part.TunningDetailKey;
}

bool ViewInventoryStrip::HasRoomFor(const DetailData& part) const {
    const ViewInventory* view = _view.Get();
    if (!view || StripKey(part).empty()) return false;
    // A part takes a cell of its own, so the strip has room while a cell is empty.
    for (int i = 0; i < view->CellCount(); ++i) {
        const Inventory::CellAction* cell = view->Cell(i);
        const Inventory::InteractiveCell* item = cell ? cell->Resource() : nullptr;
        if (item && item->Name.empty()) return true;
    }
    return false;
}

void ViewInventoryStrip::AddResourceNotif() {
    if (ViewInventory* view = _view.Get()) HandSelectedPartTo(*view);
}

}  // namespace game
