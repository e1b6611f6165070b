#pragma once
// The base parts taken off tuned cars, kept so that they can be fitted again
// or handed to the car-parts warehouse: a flat list of (car model, part id)
// records in the preference store under "TUNING_WAREHOUSE", as
// "car;part|car;part|...". Duplicates are kept (one record per part taken
// off). Every call reads the whole list, changes it and writes it back at once.
#include <string>
#include <string_view>
#include <vector>

#include "cars/parts/detail_data.hpp"

namespace game {

class WareInventorySaves {
public:
    static constexpr std::string_view PREF_KEY = "TUNING_WAREHOUSE";
    static constexpr char RECORD_SEP = '|';
    static constexpr char FIELD_SEP = ';';

    struct Rec {
        /// The car model's name (for example "Mercedes").
        std::string CarId;
        /// The part id.
        std::string Key;
        std::string ToText() const { return CarId + FIELD_SEP + Key; }
        bool operator==(const Rec&) const = default;
    };

    /// Pieces with fewer than two fields, or an empty car or part id after
    /// trimming, are skipped; fields past the second are ignored.
    static std::vector<Rec> Parse(std::string_view text);
    static std::string Format(const std::vector<Rec>& records);

    static std::vector<Rec> LoadRecords();
    /// An empty list deletes the key. Flushes the store.
    static void SaveRecords(const std::vector<Rec>& records);

    static void AddWarehouseDetail(std::string_view carId, const DetailData* data);
    /// Removes the first record of that car (trimmed, any case) and part
    /// (trimmed, exact case); false when either is empty or nothing matches.
    static bool RemoveWarehouseDetail(std::string_view carId, std::string_view partId);
    /// The part ids of that car's records in stored order, one per record.
    static std::vector<std::string> GetDetailsForCar(std::string_view carId);
    /// Every car model's records.
    static void ClearAll();
    /// Only that car model's records; nothing for an empty id.
    static void ClearAll(std::string_view carId);

    /// Car ids match trimmed and ignoring case.
    static bool SameCar(std::string_view a, std::string_view b);
};

}  // namespace game
