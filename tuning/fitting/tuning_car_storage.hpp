#pragma once
// A car's fitting (per part: its data, whether it is on the car, its tuning
// part) stored as JSON in the preference store: per owned car under
// "tuning_car_details" + the car's unique id, and for the accepted tuning
// order's car under the key the pointer entry "tuning_car_details" names.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cars/parts/detail_data.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/car_type_enum.hpp"

namespace game {

class DetailView;

class TuningCarStorage {
public:
    static constexpr std::string_view kKey = "tuning_car_details";

    /// One part's fitting; the members keep this order in the stored JSON.
    struct DetailsData {
        /// A copy of the part's data; its Detail is the part identifier.
        DetailData DetailBreak;
        /// The part is fitted on the car.
        bool IsSet = false;
        /// The fitted tuning part's key; empty for a stock part.
        std::string TuningKey;
        TuningDetailType TuningType = TuningDetailType::None;

        static void Describe(engine::TypeBuilder<DetailsData>& t) {
            t.Field("DetailBreak", &DetailsData::DetailBreak);
            t.Field("IsSet", &DetailsData::IsSet);
            t.Field("TuningKey", &DetailsData::TuningKey);
            t.Field("TuningType", &DetailsData::TuningType);
        }
    };

    struct SerializableDetailsList {
        std::vector<DetailsData> details;

        static void Describe(engine::TypeBuilder<SerializableDetailsList>& t) {
            t.Field("details", &SerializableDetailsList::details);
        }
    };

    /// The key handed over by the current tuning run; empty until SetCarSaveKey.
    static const std::string& CarSaveKey();
    /// Remembers the run's key and writes its name into the pointer entry (no flush).
    static void SetCarSaveKey(std::string_view key);

    /// One record per existing part view, in the order given.
    static std::vector<DetailsData> MakeRecords(std::span<DetailView* const> details);
    /// Writes the fitting of the current tuning run under CarSaveKey() and
    /// flushes. Before a run has set its key there is no place it would be
    /// read from, so nothing is written (logged).
    static void SaveDetails(std::span<DetailView* const> details);
    /// An empty id is refused with an error.
    static void SaveDetails_OwnedCar(std::string_view carId, std::span<DetailView* const> details);
    /// The accepted order car's fitting; none when the pointer names no stored
    /// key or the stored text is not a fitting.
    static std::optional<std::vector<DetailsData>> LoadDetails();
    /// Never fails: empty for an empty id (logged), a missing or empty entry,
    /// or a stored text that is not a fitting (logged).
    static std::vector<DetailsData> LoadDetails_OwnedCar(std::string_view id);
    /// Deletes the order car's fitting and the pointer, then flushes.
    static void ClearCarTuningData();
};

}  // namespace game
