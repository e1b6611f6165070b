#pragma once
// What the weapon selector hears from code outside it: the hand was found
// empty (the world save after a load, inventories that took the held item).
#include "engine/event/event.hpp"

namespace game {

struct WeaponSlotEvents {
    /// The weapon selector subscribes and selects its empty slot.
    static engine::Event<>& OnEmptySlotSelected();
};

}  // namespace game
