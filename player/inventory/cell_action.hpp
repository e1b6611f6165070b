#pragma once
// A slot of a grid: it knows its index and the role of its grid, and holds
// one stack view (InteractiveCell) that fills its rectangle.
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"

namespace engine {
class RectTransform;
}

namespace game {
class ViewInventory;
}

namespace game::Inventory {

class InteractiveCell;

/// Roles of a grid (`indexList`). The craft role's second letter is the Cyrillic capital Es.
inline constexpr std::string_view kSavedInventory = "SavedInventory";
inline constexpr std::string_view kSavedInventoryBot = "SavedInventory_bot";
inline constexpr std::string_view kCraftCells = "Cr\xD0\xA1" "ells";
inline constexpr std::string_view kRepairZone = "RepairZone";

class CellAction : public engine::Component, public engine::IPointerDownHandler {
public:
    engine::Handle<InteractiveCell> _resource;
    /// Index of the slot in its grid.
    int ID = 0;
    /// Role of the grid the slot belongs to (see the roles above; a scene may set others).
    std::string indexList;
    /// The car-parts grid the slot belongs to, or none.
    engine::Handle<ViewInventory> _view;

    InteractiveCell* Resource() const;
    /// Takes `value` as the slot's view: it fills the slot's rectangle and names this slot its owner.
    virtual void SetResource(InteractiveCell* value);
    /// Shows the held view when it holds an item, hides it otherwise.
    void SetActiveCell();
    /// The held view holds an item.
    bool IsActive() const;
    engine::RectTransform* Rect() const;
    /// A craft ingredient slot takes single units instead of refusing drops (the craft slot says so).
    virtual bool IsCraftSlot() const { return false; }

    void OnPointerDown(engine::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<CellAction>& t);
};

}  // namespace game::Inventory
