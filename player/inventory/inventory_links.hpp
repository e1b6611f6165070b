#pragma once
// What the grids call in other rooms of the game: the hand, the hotbar
// binder, the tutorial and the repair scene. Each is a narrow interface that
// the owning component implements and announces with Link<I>::Set(this) when
// it is created; the grids read it through a handle, so a destroyed
// implementer (a closed scene) reads as none and the call is skipped.
#include <string_view>
#include <type_traits>

#include "engine/base/statics.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace game::Inventory {

class InteractiveCell;

/// The player's hand together with the weapon selector that fills and empties it.
class IHandLink {
public:
    virtual ~IHandLink() = default;
    /// Whether the hand holds a scene object.
    virtual bool HoldsObject() const = 0;
    /// Destroys the held object, clears the hand's object and record, and tells the weapon
    /// selector that an empty slot is selected.
    virtual void EmptyHand() = 0;
};

/// The binder between the hotbar and the hand.
class IHotbarLink {
public:
    virtual ~IHotbarLink() = default;
    /// A stack view was touched.
    virtual void OnCellClicked(InteractiveCell& cell) = 0;
    /// One unit of `cell` was thrown into the world. When `cell` is the selected view and is
    /// now empty, the binder forgets the selection and empties the hand.
    virtual void OnStackThrown(InteractiveCell& cell) = 0;
};

/// The tutorial of the current scene.
class ITutorialLink {
public:
    virtual ~ITutorialLink() = default;
    virtual int CurrentStageIndex() const = 0;
    virtual void ExternalTrigger() = 0;
};

/// The hub of the repair scene.
class IRepairSceneLink {
public:
    virtual ~IRepairSceneLink() = default;
    /// Re-sums the stats of the car being repaired.
    virtual void SumAllStat() = 0;
};

/// A stack view that shows one car part. The car-part cell views implement it; the drag
/// rules ask for it instead of naming those views.
class ICarPartStack {
public:
    virtual ~ICarPartStack() = default;
    /// Drag start: the repair scene's selected part becomes this view's part, and `dragImage`
    /// gets the same part when it is a car-part view too.
    virtual void SelectForDrag(InteractiveCell& dragImage) = 0;
    /// Drop over the car: offers the part to the car's fitting cell; true when it was fitted.
    virtual bool OfferToCar() = 0;
};

/// The one live implementer of I, announced by the implementer itself (the one announced
/// last wins). Reads as none once that component is destroyed.
template <typename I>
class Link {
public:
    template <typename C>
    static void Set(C* implementer) {
        static_assert(std::is_base_of_v<I, C> && std::is_base_of_v<engine::Component, C>,
                      "a link is a component implementing its interface");
        *Slot() = implementer;
    }
    /// Forgets `implementer` when it is the announced one (its OnDestroy calls this).
    static void Clear(const engine::Component* implementer) {
        if (Slot()->Get() == implementer) Slot()->Reset();
    }
    static I* Get() { return dynamic_cast<I*>(Slot()->Get()); }

private:
    static engine::ResettableStatic<engine::Handle<engine::Component>>& Slot() {
        static engine::ResettableStatic<engine::Handle<engine::Component>> slot;
        return slot;
    }
};

}  // namespace game::Inventory
