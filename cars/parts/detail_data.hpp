#pragma once
// The state of one car part: identifier, damage, presence, stock look and the
// fitted tuning part. Handed between car, inventory and saves as copies.
//
// The stock mesh and material are kept as render asset names, not as
// references: fittings are stored across restarts, and a name still finds the
// same asset in the next run where a run-time reference would mean nothing.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect/type_description.hpp"
#include "frame/scene_flow/car_type_enum.hpp"
#include "orders/model/detail.hpp"

namespace game {

/// How a part comes off the car. Stored as a number: never renumber.
enum class EDismantling : std::int32_t {
    TakeOff = 0,
    UnscrewIt = 1,
};

struct DetailData {
    /// The part identifier, unique within one car model.
    std::string Detail;
    EBreak BreakType = EBreak::None;
    bool missing = false;
    /// Render asset names of the stock part; empty when not known.
    std::string baseMesh;
    std::string baseMaterial;
    /// Kind of the fitted tuning part; None for a stock part.
    TuningDetailType DetailType = TuningDetailType::None;
    /// Key of the fitted tuning part; empty for a stock part.
    std::string TunningDetailKey;

    DetailData() = default;
    /// All fields of `copy`, or the default record when it is null.
    static DetailData CopyOf(const DetailData* copy) { return copy ? *copy : DetailData{}; }
    /// As CopyOf, with the stock mesh and material taken from `baseData` where
    /// the copy has none.
    static DetailData CopyWithBase(const DetailData* copy, const DetailData* baseData);
    DetailData(std::string detail, std::string tuningKey, TuningDetailType detailType, std::string mesh,
               std::string material, EBreak breakType);

    bool IsBreak() const { return BreakType != EBreak::None; }
    /// Same identifier and same damage.
    bool IsEquals(const DetailData& other) const { return Detail == other.Detail && BreakType == other.BreakType; }
    /// The damage by name: the text form of a part in inventory and warehouse records.
    std::string ToStrings() const { return std::string(EBreakName(BreakType)); }
    /// `Detail` becomes `key`; a blank `data` keeps the damage, any other text
    /// sets the damage it names, or None when it names none.
    void FromString(std::string_view data, std::string_view key);

    bool operator==(const DetailData&) const = default;

    /// Its whole state is its fields: car copies assign it.
    static constexpr bool kCopyByAssignment = true;

    static void Describe(engine::TypeBuilder<DetailData>& t) {
        t.Field("Detail", &DetailData::Detail);
        t.Field("BreakType", &DetailData::BreakType);
        t.Field("missing", &DetailData::missing);
        t.Field("baseMesh", &DetailData::baseMesh);
        t.Field("baseMaterial", &DetailData::baseMaterial);
        t.Field("DetailType", &DetailData::DetailType);
        t.Field("TunningDetailKey", &DetailData::TunningDetailKey);
    }
};

}  // namespace game
