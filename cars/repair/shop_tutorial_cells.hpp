#pragma once
// What the repair view's shop tutorial asks of the shop window: dim every cell
// of the open category but one, and bring them all back. The shop window
// implements it; the view reaches it through its `_shopView` field.
namespace game {

class IShopTutorialCells {
public:
    virtual ~IShopTutorialCells() = default;
    /// Only the cell with index `slotId` of the open category stays usable.
    virtual void SetVisibleCellOnly(int slotId) = 0;
    virtual void RestoreAllCellsAlpha() = 0;
};

}  // namespace game
