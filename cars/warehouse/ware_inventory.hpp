#pragma once
// The warehouse of loose car parts as the player sees it: one cell per stored
// part under a list parent. The parts themselves live in the one stored list
// of WarehouseSlots; this component only shows them and adds to them, so two
// warehouses alive at once (the main scene's and the repair scene's) never
// save over each other's parts.
//
// Parts come in from two places: the repair strip's leftovers when a repair
// ends done (AddStripLeftovers), and the base parts taken off a tuned car when
// its tuning order is completed (AddBaseDetailsAfterTuning).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cars/inventory/inventory_data.hpp"
#include "cars/warehouse/warehouse_slots.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/car_type_enum.hpp"

namespace engine {
class Transform;
}

namespace game::Inventory {
class CellAction;
}

namespace game {

class WareInventory final : public engine::Component {
public:
    static constexpr char SLOT_SEP = WarehouseSlots::SLOT_SEP;
    static constexpr char REC_SEP = WarehouseSlots::REC_SEP;
    static constexpr std::string_view PREF_KEY = WarehouseSlots::PREF_KEY;

    /// The car whose tuning run just closed: its model (the tuning saves' id) and catalogue key.
    struct TunedCar {
        CarTypeEnum model = CarTypeEnum::None;
        std::string carKey;
    };

    /// Template of one warehouse cell (the cell's view shows the part).
    engine::Handle<Inventory::CellAction> cellPrefab;
    /// Parent of the cells (a list layout).
    engine::Handle<engine::Transform> cellsParent;

    /// Rebuilds every cell from the stored list.
    void LoadAll();
    /// Writes the stored list back (normalised); never writes this view's cells over it.
    void SaveAll();
    /// One part, with the current repair order's car key when a part is selected (none otherwise).
    void AddWarehouseDetail(const DetailData& data);
    /// One part of the car with catalogue key `carId` (may be empty).
    void AddWarehouseDetail(const DetailData& data, std::string_view carId);
    /// The repair strip's leftovers after a done repair: every slot with a key and a count
    /// above 0 becomes `count` parts, each with the slot's own breakdown (its `obj`), all of
    /// the current repair order's car. One write for all of them. Returns how many were added.
    int AddStripLeftovers(const std::vector<SlotData>& slots);
    /// Appends one record to the stored list only; a cell shows it at the next LoadAll.
    void AddSaveDetail(std::string_view carId, const DetailData* detailContent);
    /// A closed tuning scene: when the order was completed, the base parts taken off the tuned
    /// car model move from the tuning saves into the warehouse, and only that model's entries
    /// are cleared there. Without `car`, the car of the last tuning opening.
    void AddBaseDetailsAfterTuning(std::optional<bool> result, std::optional<TunedCar> car = std::nullopt);

    /// The records the cells show, in display order.
    const std::vector<WarehouseRecord>& Shown() const { return _shown; }
    int CellCount() const { return static_cast<int>(_cells.size()); }
    Inventory::CellAction* Cell(int i) const;
    bool Loaded() const { return _loaded; }

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<WareInventory>& t);

private:
    void ClearCells();
    void AddCell(const WarehouseRecord& record);
    std::optional<TunedCar> LastTunedCar() const;

    std::vector<engine::Handle<Inventory::CellAction>> _cells;
    std::vector<WarehouseRecord> _shown;
    bool _loaded = false;
    engine::Subscription _tuningClosed;
};

}  // namespace game
