/*
 * Keeps a running total beside the counts per key, so capacity is checked without summing the map.
 */
#include "cars/inventory/inventory.hpp"

#include "engine/base/log.hpp"

namespace game::Inventory {

int Inventory::AddResource(const std::string& key) {
    if (_countItem + 1 >= countCell * sizeCell) {
        engine::LogWarning("[Inventory] Превышен лимит инвентаря");
        return -1;
    }
    ++_countItem;
    // A new key starts at 0 in the map, so its first unit returns 1.
    return ++_resources[key];
}

bool Inventory::TryAddResource(const std::string& key, int amount) {
    if (_countItem + amount > countCell * sizeCell) return false;
    _countItem += amount;
    _resources[key] += amount;
    return true;
}

}  // namespace game::Inventory
