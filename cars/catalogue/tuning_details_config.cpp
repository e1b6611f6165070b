/*
 * Answers queries over the tuning catalogue by scanning its records in order and returning
 * pointers to them. Queries for one car start with FindCar, and most then walk Lists(), whose
 * order decides the order of the results; GetByKey walks an order of its own. An unknown car gives
 * an empty list, except in GetWheelsPack, which logs an error and returns nothing. The pointers
 * lead into the catalogue's own vectors, so they hold only while the catalogue lives and those
 * vectors stay unchanged.
 */
#include "cars/catalogue/tuning_details_config.hpp"

#include "engine/base/log.hpp"

namespace game {

void TuningDetailData::Describe(engine::TypeBuilder<TuningDetailData>& t) {
    t.Field("DetailType", &TuningDetailData::DetailType);
    t.Field("Icon", &TuningDetailData::Icon);
    t.Field("DetailData", &TuningDetailData::DetailData);
    t.Field("CarStats", &TuningDetailData::CarStats);
    t.Field("Mesh", &TuningDetailData::Mesh);
    t.Field("MeshMaterial", &TuningDetailData::MeshMaterial);
    t.Field("DetailKey", &TuningDetailData::DetailKey);
    t.Field("DescriptionDetail", &TuningDetailData::DescriptionDetail);
    t.Field("DeliveryTimeHours", &TuningDetailData::DeliveryTimeHours);
    t.Field("CoinPrice", &TuningDetailData::CoinPrice);
    t.Field("CrystPrice", &TuningDetailData::CrystPrice);
    t.Field("SalePrice", &TuningDetailData::SalePrice);
    t.Field("CountBolt", &TuningDetailData::CountBolt);
    t.Field("NamingDiscks", &TuningDetailData::NamingDiscks);
}

std::optional<TuningDetailData> TuningDetailData::Clone(const TuningDetailData* data) {
    if (!data) return std::nullopt;
    // Fields are copied one by one, so a field added to the record stays at its default in clones
    // until it gets a line here. DeliveryTimeHours has none and is 0 in the copy.
    TuningDetailData copy;
    copy.DetailType = data->DetailType;
    copy.Icon = data->Icon;
    copy.DetailData = DetailData::CopyOf(&data->DetailData);
    // A new record starts with default stats, not without stats, so their absence has to be set
    // explicitly.
    copy.CarStats.reset();
    copy.Mesh = data->Mesh;
    copy.MeshMaterial = data->MeshMaterial;
    copy.DetailKey = data->DetailKey;
    copy.DescriptionDetail = data->DescriptionDetail;
    copy.CoinPrice = data->CoinPrice;
    copy.CrystPrice = data->CrystPrice;
    copy.SalePrice = data->SalePrice;
    copy.CountBolt = data->CountBolt;
    copy.NamingDiscks = data->NamingDiscks;
    return copy;
}

void TuningCarData::Describe(engine::TypeBuilder<TuningCarData>& t) {
    t.Field("CarType", &TuningCarData::CarType);
    t.Field("CarIcon", &TuningCarData::CarIcon);
    t.Field("BonnetsTuningDetails", &TuningCarData::BonnetsTuningDetails);
    t.Field("BumperFront", &TuningCarData::BumperFront);
    t.Field("BumperRear", &TuningCarData::BumperRear);
    t.Field("WingsFL", &TuningCarData::WingsFL);
    t.Field("WingsFR", &TuningCarData::WingsFR);
    t.Field("Disks", &TuningCarData::Disks);
    t.Field("Spoilers", &TuningCarData::Spoilers);
    t.Field("Decors", &TuningCarData::Decors);
}

std::vector<const std::vector<TuningDetailData>*> TuningCarData::Lists() const {
    // The order is a contract: GetAllTuningLists turns each position into a category index, with
    // bonnets at 0, disks at 5 and decors at 7. The pointers refer to this record's members and
    // must not outlive it.
    return {&BonnetsTuningDetails, &BumperFront, &BumperRear, &WingsFL, &WingsFR, &Disks, &Spoilers, &Decors};
}

const TuningCarData* TuningDetailsConfig::FindCar(std::string_view carName) const {
    for (const TuningCarData& car : TuningCarsDatas) {
        // The comparison is exact, letter case included, and the first match wins if two records
        // share a model.
        if (CarTypeName(car.CarType) == carName) return &car;
    }
    return nullptr;
}

const TuningDetailData* TuningDetailsConfig::GetByKey(std::string_view key) const {
    for (const TuningCarData& car : TuningCarsDatas) {
        // Disks come before the wings here, unlike the declaration order: a key
        // found in both resolves to the disk, as saved fittings expect.
        for (const std::vector<TuningDetailData>* list :
             {&car.BonnetsTuningDetails, &car.BumperFront, &car.BumperRear, &car.Disks, &car.WingsFL, &car.WingsFR,
              &car.Spoilers, &car.Decors}) {
            for (const TuningDetailData& record : *list) {
                if (record.DetailKey == key) return &record;
            }
        }
    }
    return nullptr;
}

TuningDetailList TuningDetailsConfig::GetDetailsByType(std::string_view carName, TuningDetailType type) const {
    TuningDetailList result;
    const TuningCarData* car = FindCar(carName);
    if (!car) return result;
    for (const std::vector<TuningDetailData>* list : car->Lists()) {
        for (const TuningDetailData& record : *list) {
            // The record's own DetailType decides, not the list it is stored in, so every list has
            // to be searched.
            if (record.DetailType == type) result.push_back(&record);
        }
    }
    return result;
}

TuningDetailList TuningDetailsConfig::GetAllDetailsForCar(std::string_view carName) const {
    TuningDetailList result;
    const TuningCarData* car = FindCar(carName);
    if (!car) return result;
    for (const std::vector<TuningDetailData>* list : car->Lists()) {
        for (const TuningDetailData& record : *list) result.push_back(&record);
    }
    return result;
}

std::optional<TuningDetailList> TuningDetailsConfig::GetWheelsPack(std::string_view carName,
                                                                   std::string_view icon) const {
    const TuningCarData* car = FindCar(carName);
    if (!car) {
        engine::LogError("Car not found: {}", carName);
        return std::nullopt;
    }
    TuningDetailList pack;
    for (const TuningDetailData& disk : car->Disks) {
        // The icon is the grouping key: if four of the car's disks carry the same icon, the pack
        // holds those four in catalogue order.
        if (disk.Icon == icon) pack.push_back(&disk);
    }
    // An empty pack is reported as a failure, so a caller that gets a list can rely on at least
    // one disk in it.
    if (pack.empty()) {
        engine::LogError("No disks found with icon '{}' for car '{}'", icon, carName);
        return std::nullopt;
    }
    return pack;
}

std::vector<TuningDetailList> TuningDetailsConfig::GetAllTuningLists(const TuningCarData& carData) {
    std::vector<TuningDetailList> result;
    for (const std::vector<TuningDetailData>* list : carData.Lists()) {
        // A category without records still gets its empty list; skipping it would shift the later
        // indices away from DetailsNames. The reference is used only within this pass, since the
        // next emplace_back may move the lists.
        TuningDetailList& category = result.emplace_back();
        for (const TuningDetailData& record : *list) category.push_back(&record);
    }
    // The shop builds a slot for every list but the last; without this trailing
    // copy of the disks it would drop the decorations.
    TuningDetailList& disks = result.emplace_back();
    // The result then has nine lists: 0 to 7 are the categories, and 8 repeats the disks of index
    // 5.
    for (const TuningDetailData& record : carData.Disks) disks.push_back(&record);
    return result;
}

}  // namespace game
