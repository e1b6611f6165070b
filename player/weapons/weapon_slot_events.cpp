/*
 * Gives every caller the same event, held in a function-local static.
 */
#include "player/weapons/weapon_slot_events.hpp"

#include "engine/base/statics.hpp"

namespace game {

engine::Event<>& WeaponSlotEvents::OnEmptySlotSelected() {
    static engine::ResettableStatic<engine::Event<>> event;
    return *event;
}

}  // namespace game
