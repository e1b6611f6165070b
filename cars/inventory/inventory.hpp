#pragma once
// The counting model behind a grid: how many slots, how many units a slot
// takes, and the units per key.
#include <map>
#include <string>

#include "engine/reflect/type_description.hpp"

namespace game::Inventory {

class Inventory {
public:
    /// Number of slots.
    int countCell = 0;
    /// Units one slot takes.
    int sizeCell = 1;
    int _countItem = 0;
    std::map<std::string, int> _resources;

    int CountCell() const { return countCell; }
    int SizeCell() const { return sizeCell; }
    const std::map<std::string, int>& Resources() const { return _resources; }

    /// One more unit of `key`: its new count, or -1 (logged) when the grid is full.
    /// The last unit of the capacity is never given by this path.
    int AddResource(const std::string& key);
    /// Adds `amount` units when they fit in the capacity.
    bool TryAddResource(const std::string& key, int amount);

    static void Describe(engine::TypeBuilder<Inventory>& t) {
        t.Field("countCell", &Inventory::countCell);
        t.Field("sizeCell", &Inventory::sizeCell);
        t.Field("_countItem", &Inventory::_countItem);
    }
};

}  // namespace game::Inventory
