#include "orders/station/station_car.hpp"

#include <functional>

#include "cars/catalogue/cars_data.hpp"
#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/persistence/unique_id.hpp"
#include "trade/catalog/car_catalog.hpp"

namespace game::station {

std::string CarId(const OwnedCarComponent& car) {
    // UniqueId is copied from the UniqueID when the car's scene starts; a car made this frame has only the latter.
    if (!car.UniqueId.empty()) return car.UniqueId;
    const auto* id = car.GetGameObject().GetComponent<UniqueID>();
    return id ? id->ID() : std::string();
}

CarTypeEnum CarType(engine::World& world, const OwnedCarComponent& car) {
    if (car.CarType != CarTypeEnum::None) return car.CarType;
    // The catalogue knows every model by its key, so an order never falls back
    // to one fixed model (which would mix the parts strips of two models).
    const engine::Content& content = world.GetContent();
    if (!content.Exists("resources/" + std::string(CarsData::kResourceName) + ".json")) return CarTypeEnum::None;
    auto cars = world.GetContent().Load<CarsData>(CarsData::kResourceName);
    const CarEntry* entry = cars ? cars->Find(car.CarKey_OwnedCar) : nullptr;
    return entry ? entry->CarTypeP : CarTypeEnum::None;
}

bool IsTowTruck(const OwnedCarComponent& car) { return car.isGazel; }

std::optional<StationOffer> FindOffer(engine::World& world, std::string_view catalogName, std::string_view carKey) {
    if (carKey.empty()) return std::nullopt;
    if (!world.GetContent().Exists("resources/" + std::string(catalogName) + ".json")) return std::nullopt;
    const std::shared_ptr<const CarCatalog> catalog = CarCatalog::Load(world, catalogName);
    const CarOffer* offer = catalog ? catalog->FirstOffer(carKey) : nullptr;
    if (!offer) return std::nullopt;
    return StationOffer{offer->CarKey, offer->ShopCar};
}

std::vector<Detail> SnapshotFromParts(std::span<DetailView* const> parts) {
    std::vector<Detail> out;
    for (DetailView* part : parts) {
        if (!part) continue;
        const DetailData& data = part->GetDetailData();
        if (data.Detail.empty()) continue;
        const bool missing = !part->GetGameObject().ActiveSelf() || data.missing;
        if (missing || data.BreakType != EBreak::None) out.emplace_back(data.Detail, data.BreakType, missing);
    }
    return out;
}

std::vector<Detail> SnapshotBreakdownsFromVisual(const engine::GameObject* car) {
    if (!car) return {};
    const std::vector<DetailView*> parts = car->GetComponentsInChildren<DetailView>(true);
    return SnapshotFromParts(parts);
}

std::vector<Detail> RemainingFromRepair(std::span<DetailView* const> parts) {
    std::vector<Detail> out;
    for (DetailView* part : parts) {
        if (!part) continue;
        const DetailData& data = part->GetDetailData();
        if (data.Detail.empty()) continue;
        // A part lying in the strip is still one of the car's parts, but not on the car.
        const bool missing = !part->IsSet || !part->GetGameObject().ActiveSelf() || data.missing;
        if (missing || data.BreakType != EBreak::None) out.emplace_back(data.Detail, data.BreakType, missing);
    }
    return out;
}

void ReloadCar(OwnedCarComponent& car) {
    if (car.UniqueId.empty()) car.UniqueId = CarId(car);
    car.LoadDetails();
}

int Reprice(OwnedCarComponent& car) { return car.CalculateCurrentPrice(); }

void Toast(std::string_view message) {
    engine::LogWarning("{}", message);
    FloatingTextSpawner::Spawn(message);
}

}  // namespace game::station
