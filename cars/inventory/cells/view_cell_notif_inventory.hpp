#pragma once
// A simpler stack view of one car part: picture and price only. The game's
// grids do not fill it; it is kept for scenes that use it.
#include <optional>

#include "cars/parts/detail_data.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace engine {
class Image;
class TextGraphic;
}  // namespace engine

namespace game {

class ViewCellNotifInventory final : public Inventory::InteractiveCell {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::TextGraphic> priceText;
    /// Never written by this view.
    engine::Handle<engine::TextGraphic> textDetail;
    std::optional<DetailData> DetailContent;

    void SetIcon();
    void ClearIcon() override;
    bool IsEquals(const Inventory::InteractiveCell* other) const override;

    static void Describe(engine::TypeBuilder<ViewCellNotifInventory>& t);
};

}  // namespace game
