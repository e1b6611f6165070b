#pragma once
// What the bolt machine needs of the strip of car parts: whether a part would
// find a free cell, and the hand-over of the scene's selected part
// (LoadCarOrder::SelectDetail, a copy). ViewInventoryStrip answers it for the
// scene's ViewInventory; tests give a fake.
#include <memory>

#include "cars/parts/detail_data.hpp"
#include "engine/core/handle.hpp"

namespace game {

class ViewInventory;

class IPartStrip {
public:
    virtual ~IPartStrip() = default;
    /// A part with this record would be taken now.
    virtual bool HasRoomFor(const DetailData& part) const = 0;
    /// Puts LoadCarOrder's selected part into the strip.
    virtual void AddResourceNotif() = 0;
};

/// The strip key of a part: its tuning key when it has one, else its identifier.
const std::string& StripKey(const DetailData& part);

class ViewInventoryStrip final : public IPartStrip {
public:
    explicit ViewInventoryStrip(engine::Handle<ViewInventory> view) : _view(view) {}
    bool HasRoomFor(const DetailData& part) const override;
    void AddResourceNotif() override;

private:
    engine::Handle<ViewInventory> _view;
};

}  // namespace game
