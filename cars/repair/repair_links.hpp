#pragma once
// What the repair presenter and its warehouse window need of the parts strip
// and of the warehouse of loose parts, as two narrow interfaces: the presenter
// is tested against fakes, and the strip and the warehouse are reached through
// small adapters over their components.
#include <string_view>
#include <vector>

#include "cars/inventory/inventory_data.hpp"
#include "cars/parts/detail_data.hpp"

namespace engine {
class Transform;
}

namespace game {

/// The repair scene's strip of car parts taken off the car.
class IRepairStrip {
public:
    virtual ~IRepairStrip() = default;
    /// Whether AddResourceNotif would find a place for `part` (a stack of its key or a free cell).
    virtual bool HasRoomFor(const DetailData& part) const = 0;
    /// Puts the repair scene's selected part into the first free cell.
    virtual void AddResourceNotif() = 0;
    /// One slot per cell, in cell order: key, count and the part's breakdown name.
    virtual std::vector<SlotData> GetCurrentSlots() const = 0;
    virtual void ClearAllCells() = 0;
};

/// The warehouse of loose parts.
class IWarehouseStore {
public:
    virtual ~IWarehouseStore() = default;
    virtual void LoadAll() = 0;
    virtual void SaveAll() = 0;
    /// One stored part of the car with catalogue key `carId` (may be empty), with the
    /// record as given (its breakdown included).
    virtual void AddWarehouseDetail(const DetailData& data, std::string_view carId) = 0;
    /// Offers a place for the cells (the warehouse window's list); kept only when the warehouse has none.
    virtual void OfferCellsParent(engine::Transform* /*parent*/) {}
};

}  // namespace game
