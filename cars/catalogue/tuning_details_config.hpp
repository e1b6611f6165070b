#pragma once
// The catalogue of tuning parts by car model: the panels, disks, spoilers and
// decorations that can be bought, delivered, fitted and sold. Records belong
// to the asset and are handed out by address; callers never change them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cars/parts/car_stats.hpp"
#include "cars/parts/detail_data.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/scene_flow/car_type_enum.hpp"

namespace game {

struct TuningDetailData {
    TuningDetailType DetailType = TuningDetailType::None;
    /// Sprite name; the disks of one wheel set share it, which makes them a pack.
    std::string Icon;
    /// The part record the fitted part takes over; its Detail names the slot it replaces.
    game::DetailData DetailData;
    /// Absent only on a Clone.
    std::optional<game::CarStats> CarStats = game::CarStats{};
    /// Render asset names of the fitted look.
    std::string Mesh;
    std::string MeshMaterial;
    /// The tuning key, unique over the catalogue.
    std::string DetailKey;
    TranslatableString DescriptionDetail;
    /// A delivery is due after DeliveryTimeHours × 60 game minutes.
    float DeliveryTimeHours = 0.f;
    int CoinPrice = 0;
    int CrystPrice = 0;
    int SalePrice = 0;
    int CountBolt = 0;
    std::vector<std::string> NamingDiscks;

    /// A new record with a new copy of the part record; stats and delivery time
    /// are not taken over. Null for null.
    static std::optional<TuningDetailData> Clone(const TuningDetailData* data);

    static void Describe(engine::TypeBuilder<TuningDetailData>& t);
};

struct TuningCarData {
    CarTypeEnum CarType = CarTypeEnum::None;
    std::string CarIcon;
    std::vector<TuningDetailData> BonnetsTuningDetails;
    std::vector<TuningDetailData> BumperFront;
    std::vector<TuningDetailData> BumperRear;
    std::vector<TuningDetailData> WingsFL;
    std::vector<TuningDetailData> WingsFR;
    std::vector<TuningDetailData> Disks;
    std::vector<TuningDetailData> Spoilers;
    std::vector<TuningDetailData> Decors;

    /// The eight lists in declaration order.
    std::vector<const std::vector<TuningDetailData>*> Lists() const;

    static void Describe(engine::TypeBuilder<TuningCarData>& t);
};

using TuningDetailList = std::vector<const TuningDetailData*>;

class TuningDetailsConfig {
public:
    static constexpr std::string_view kResourceName = "TuningDetailsConfig";

    std::vector<TuningCarData> TuningCarsDatas;
    /// Shop category names by the index of GetAllTuningLists.
    std::vector<TranslatableString> DetailsNames;

    /// First record with this key (exact): cars in order, and within a car
    /// bonnets, front and rear bumpers, disks, then the wings, spoilers and decors.
    const TuningDetailData* GetByKey(std::string_view key) const;
    /// The car's records of that kind over its lists in declaration order; empty for an unknown car.
    TuningDetailList GetDetailsByType(std::string_view carName, TuningDetailType type) const;
    TuningDetailList GetAllDetailsForCar(std::string_view carName) const;
    /// The car's disks sharing `icon`; none, with an error, for an unknown car or no such disk.
    std::optional<TuningDetailList> GetWheelsPack(std::string_view carName, std::string_view icon) const;
    /// One list per shop category in declaration order, then one more: a copy of the disks.
    static std::vector<TuningDetailList> GetAllTuningLists(const TuningCarData& carData);

    /// The first car record whose model's name is carName; null when none.
    const TuningCarData* FindCar(std::string_view carName) const;

    static void Describe(engine::TypeBuilder<TuningDetailsConfig>& t) {
        t.Field("TuningCarsDatas", &TuningDetailsConfig::TuningCarsDatas);
        t.Field("DetailsNames", &TuningDetailsConfig::DetailsNames);
    }
};

}  // namespace game
