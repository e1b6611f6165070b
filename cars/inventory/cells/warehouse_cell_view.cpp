/*
 * Fills and empties the on-screen view of one stored part. Init keeps its own copy of the record
 * and the car key, then derives everything visible from the record: the name from the names table,
 * picture and price from the part's shop row, the badge from its damage. Clear undoes both halves,
 * so a reused cell shows nothing of its former part.
 */
#include "cars/inventory/cells/warehouse_cell_view.hpp"

#include "cars/catalogue/car_details_config.hpp"
#include "cars/inventory/cells/part_cell_lookups.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_graphic.hpp"
#include "player/inventory/cell_action.hpp"

namespace game {
using part_cells::Show;

void WarehouseCellView::Init(const DetailData& data, std::string_view carId) {
    _detailContent = data;
    _storedCarId = std::string(carId);
    if (Inventory::CellAction* owner = Owner()) owner->SetActiveCell();
    if (engine::TextGraphic* text = nameText.Get())
        text->SetText(part_cells::DisplayName(GetWorld(), model, data.Detail).value_or(""));
    // The row is looked up by car and part id together. Without one, picture and price are hidden
    // but the name and badge still show.
    const CarDetail* row = part_cells::ShopRowFor(GetWorld(), carId, data.Detail);
    if (engine::Image* image = icon.Get()) {
        Show(image, row != nullptr);
        if (row) image->sprite = row->Image;
    }
    if (engine::TextGraphic* price = priceText.Get()) {
        Show(price, row != nullptr);
        if (row) price->SetText(std::to_string(row->Cost));
    }
    // The three tests exclude one another, so at most one badge is visible.
    Show(n_none.Get(), data.BreakType == EBreak::None);
    Show(n_repair.Get(), data.BreakType == EBreak::Repair);
    Show(n_replace.Get(), data.BreakType == EBreak::Replacement);
}

void WarehouseCellView::Clear() {
    InteractiveCell::Clear();
    _detailContent.reset();
    _storedCarId.clear();
    Show(icon.Get(), false);
    Show(priceText.Get(), false);
    if (engine::TextGraphic* text = nameText.Get()) text->SetText("");
    Show(n_none.Get(), false);
    Show(n_repair.Get(), false);
    Show(n_replace.Get(), false);
}

// The record and stored car key are not registered here; they come from Init.
void WarehouseCellView::Describe(engine::TypeBuilder<WarehouseCellView>& t) {
    t.Base<Inventory::InteractiveCell>();
    t.Field("icon", &WarehouseCellView::icon);
    t.Field("nameText", &WarehouseCellView::nameText);
    t.Field("n_none", &WarehouseCellView::n_none);
    t.Field("n_repair", &WarehouseCellView::n_repair);
    t.Field("n_replace", &WarehouseCellView::n_replace);
    t.Field("priceText", &WarehouseCellView::priceText);
    t.Field("model", &WarehouseCellView::model);
}

}  // namespace game
