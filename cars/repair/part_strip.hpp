#pragma once
// The repair scene's strip of car parts as IRepairStrip sees it, over the
// scene's ViewInventory: the bolt machine asks it for room and hands it parts,
// the presenter reads and clears it.
#include <string>
#include <vector>

#include "cars/repair/repair_links.hpp"
#include "engine/core/handle.hpp"

namespace game {

class ViewInventory;

/// The strip key of a part: its tuning key when it has one, else its identifier.
const std::string& StripKey(const DetailData& part);

class ViewInventoryStrip final : public IRepairStrip {
public:
    explicit ViewInventoryStrip(engine::Handle<ViewInventory> view) : _view(view) {}
    /// AddResourceNotif's own tests: the key may be added and some cell is empty.
    bool HasRoomFor(const DetailData& part) const override;
    void AddResourceNotif() override;
    std::vector<SlotData> GetCurrentSlots() const override;
    void ClearAllCells() override;

private:
    engine::Handle<ViewInventory> _view;
};

}  // namespace game
