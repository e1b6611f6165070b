/*
 * Grants ownership; a quantity already above 0 stays, without an event.
 */
#include "monetization/currencies/consumable_so.hpp"

namespace game {

void ConsumableSO::SetOwned() {
    if (_quantity > 0) return;
    _quantity = 1;
    OnQuanityChanged.Raise();
}

}  // namespace game
