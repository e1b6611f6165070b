#pragma once
// The saved contents of a grid: one slot per cell, in cell order. The same
// record carries the parts stash between the repair and tuning scenes.
#include <string>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game {

struct SlotData {
    /// Item key; for a car part its part id, or its tuning key for a tuning part. Empty for an empty cell.
    std::string key;
    int count = 0;
    /// For a car part the name of its breakdown ("None", "Replacement", "Repair"); else empty.
    std::string obj;

    bool operator==(const SlotData&) const = default;

    static void Describe(engine::TypeBuilder<SlotData>& t) {
        t.Field("key", &SlotData::key);
        t.Field("count", &SlotData::count);
        t.Field("obj", &SlotData::obj);
    }
};

struct InventoryData {
    std::vector<SlotData> slots;

    static void Describe(engine::TypeBuilder<InventoryData>& t) { t.Field("slots", &InventoryData::slots); }
};

}  // namespace game
