#pragma once
// The presenter's strip, warehouse and bolt badge over the scene's own
// components: the car-parts grid, the warehouse of loose parts and the bolt
// machine. Each holds a handle (a gone component answers as empty) or, for the
// bolt machine, a pointer into the same container.
#include <string_view>
#include <vector>

#include "cars/repair/repair_links.hpp"
#include "cars/repair/select_notif_check.hpp"
#include "engine/core/handle.hpp"

namespace game {

class RepairCar;
class ViewInventory;
class WareInventory;

class ViewInventoryRepairStrip final : public IRepairStrip {
public:
    explicit ViewInventoryRepairStrip(engine::Handle<ViewInventory> view) : _view(view) {}
    /// The grid would take the part now: its key may be added and a cell is empty.
    bool HasRoomFor(const DetailData& part) const override;
    void AddResourceNotif() override;
    std::vector<SlotData> GetCurrentSlots() const override;
    void ClearAllCells() override;

private:
    engine::Handle<ViewInventory> _view;
};

class WareInventoryStore final : public IWarehouseStore {
public:
    explicit WareInventoryStore(engine::Handle<WareInventory> warehouse) : _warehouse(warehouse) {}
    void LoadAll() override;
    void SaveAll() override;
    void AddWarehouseDetail(const DetailData& data, std::string_view carId) override;
    /// The warehouse's list moves into the window (and shows with it); a warehouse
    /// without a list of its own takes `parent` as its list.
    void OfferCellsParent(engine::Transform* parent) override;

private:
    engine::Handle<WareInventory> _warehouse;
};

/// The bolt machine as a badge source.
class RepairCarBadge final : public INotifCheck {
public:
    /// `car` belongs to the scene's container, which outlives this badge's owner.
    explicit RepairCarBadge(RepairCar& car) : _car(car) {}
    engine::Event<>& NotifCheck() override;
    bool IsNotif() const override;

private:
    RepairCar& _car;
};

}  // namespace game
