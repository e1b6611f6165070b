#pragma once
// The stack view of one loose part in the warehouse: its record, the car key
// the warehouse stores with it, its name, picture, price and damage badge.
#include <optional>
#include <string>
#include <string_view>

#include "cars/parts/detail_data.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace engine {
class Image;
class TextGraphic;
}  // namespace engine

namespace game {

class WarehouseCellView final : public Inventory::InteractiveCell {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::TextGraphic> nameText;
    engine::Handle<engine::Image> n_none;
    engine::Handle<engine::Image> n_repair;
    engine::Handle<engine::Image> n_replace;
    engine::Handle<engine::TextGraphic> priceText;
    /// Name of the part names table (content resource).
    std::string model = "DetailsName";

    const std::optional<DetailData>& DetailContent() const { return _detailContent; }
    /// The car key stored with the part; empty when none.
    const std::string& StoredCarId() const { return _storedCarId; }

    /// Shows a copy of `data`, stored for the car `carId`.
    void Init(const DetailData& data, std::string_view carId);
    /// Empties the view and its look.
    void Clear();

    static void Describe(engine::TypeBuilder<WarehouseCellView>& t);

private:
    std::optional<DetailData> _detailContent;
    std::string _storedCarId;
};

}  // namespace game
