#pragma once
// The one owner of "warehouse_slots": the player's loose car parts as
// "car;part;break|car;part;break|...", first record first. Every warehouse
// view (the main scene's and the repair scene's) reads and changes the stored
// list through here, one change at a time, so no view ever writes its own
// cells over parts another view added; and the order survives any number of
// saves and loads.
#include <string>
#include <string_view>
#include <vector>

#include "cars/parts/detail_data.hpp"

namespace engine {
class PrefStore;
}

namespace game {

/// One loose part: the catalogue key of its car (may be empty) and its record.
struct WarehouseRecord {
    std::string carId;
    DetailData part;

    /// Same car key, same part id, same breakdown: interchangeable in the warehouse.
    bool SameAs(const WarehouseRecord& other) const {
        return carId == other.carId && part.IsEquals(other.part);
    }
};

class WarehouseSlots {
public:
    static constexpr char SLOT_SEP = ';';
    static constexpr char REC_SEP = '|';
    static constexpr std::string_view PREF_KEY = "warehouse_slots";

    /// Records in stored order. Empty pieces and pieces of fewer than two fields
    /// are skipped; a missing or unknown breakdown reads as None.
    static std::vector<WarehouseRecord> Parse(std::string_view text);
    /// "car;part;break" per record, joined by "|", in list order.
    static std::string Format(const std::vector<WarehouseRecord>& records);
    static std::string FormatOne(const WarehouseRecord& record);

    /// The stored list; empty when absent.
    static std::vector<WarehouseRecord> Load(engine::PrefStore& prefs);
    /// Writes the list (an empty list stores an empty text) and saves the store at once.
    static void Save(engine::PrefStore& prefs, const std::vector<WarehouseRecord>& records);
    /// Appends records after the stored ones, in one write.
    static void Append(engine::PrefStore& prefs, const std::vector<WarehouseRecord>& records);
    /// Takes the first stored record equal to `record` (SameAs); false when none is.
    static bool RemoveOne(engine::PrefStore& prefs, const WarehouseRecord& record);
};

}  // namespace game
