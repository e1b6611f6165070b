/*
 * Shows a part's shop picture and price according to Name, and keeps the part's record beside
 * them. SetIcon first makes sure a record exists, then looks up the shop row for the current
 * order's car. ClearIcon drops the record and hides both elements, which is also what SetIcon does
 * for an empty Name.
 */
#include "cars/inventory/cells/view_cell_notif_inventory.hpp"

#include "cars/catalogue/car_details_config.hpp"
#include "cars/inventory/cells/part_cell_lookups.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

void ViewCellNotifInventory::SetIcon() {
    if (Name.empty()) {
        ClearIcon();
        return;
    }
    if (!DetailContent) {
        // The scene's selection comes first, then the car part found under Name. The blank record
        // at the end ensures that DetailContent is set whichever case applies.
        if (std::optional<DetailData> selected = LoadCarOrder::SelectDetail()) {
            DetailContent = std::move(selected);
        } else if (const DetailView* part = LoadCarOrder::FindOnName(Name).Get()) {
            DetailContent = part->GetDetailData();
        } else {
            DetailContent = DetailData{};
        }
    }
    // The search uses Name, not the record. Without an order or a matching row the result is null,
    // and both elements are hidden.
    const CarDetail* row = part_cells::ShopRowForCurrentCar(GetWorld(), Name);
    if (engine::Image* image = icon.Get()) {
        image->GetGameObject().SetActive(row != nullptr);
        if (row) image->sprite = row->Image;
    }
    if (engine::TextGraphic* price = priceText.Get()) {
        price->GetGameObject().SetActive(row != nullptr);
        if (row) price->SetText(std::to_string(row->Cost));
    }
}

void ViewCellNotifInventory::ClearIcon() {
    DetailContent.reset();
    if (engine::Image* image = icon.Get()) image->GetGameObject().SetActive(false);
    if (engine::TextGraphic* price = priceText.Get()) price->GetGameObject().SetActive(false);
}

bool ViewCellNotifInventory::IsEquals(const Inventory::InteractiveCell* other) const {
    const auto* part = dynamic_cast<const ViewCellNotifInventory*>(other);
    // Two views without a record are not equal, nor is a view of another class.
    if (!part || !DetailContent || !part->DetailContent) return false;
    return DetailContent->IsEquals(*part->DetailContent);
}

void ViewCellNotifInventory::Describe(engine::TypeBuilder<ViewCellNotifInventory>& t) {
    t.Base<Inventory::InteractiveCell>();
    t.Field("icon", &ViewCellNotifInventory::icon);
    t.Field("priceText", &ViewCellNotifInventory::priceText);
    t.Field("textDetail", &ViewCellNotifInventory::textDetail);
    t.Field("DetailContent", &ViewCellNotifInventory::DetailContent);
}

}  // namespace game
