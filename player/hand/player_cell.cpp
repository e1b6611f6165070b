/*
 * Keeps the hand that woke last reachable through a resettable static handle.
 */
#include "player/hand/player_cell.hpp"

#include "engine/base/statics.hpp"

namespace game::Inventory {
namespace {

engine::Handle<PlayerCell>& InstanceSlot() {
    static engine::ResettableStatic<engine::Handle<PlayerCell>> instance;
    return *instance;
}

}  // namespace

PlayerCell* PlayerCell::Instance() { return InstanceSlot().Get(); }

void PlayerCell::Awake() { InstanceSlot() = this; }

void PlayerCell::OnDestroy() {
    // A hand destroyed after a newer one woke must not clear the newer one's registration.
    if (InstanceSlot().Get() == this) InstanceSlot() = nullptr;
}

}  // namespace game::Inventory
