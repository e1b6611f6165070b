/*
 * Reads an owned car's id, model, offer and damage for the lift repairs, and puts its saved state
 * back on it afterwards. The two damage lists are built alike, by a pass over the parts, but the
 * one taken from a repair scene also counts parts that are not fitted. Lookups that find nothing
 * return an empty value or None, so callers have to test the result.
 */
#include "orders/station/station_car.hpp"

#include <functional>

#include "cars/catalogue/cars_data.hpp"
#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/persistence/unique_id.hpp"
#include "orders/station/station_offers.hpp"

namespace game::station {

std::string CarId(const OwnedCarComponent& car) {
    const auto* id = car.GetGameObject().GetComponent<UniqueID>();
    return id ? id->ID() : std::string();
}

CarTypeEnum CarType(engine::World& world, const OwnedCarComponent& car) {
    // The catalogue knows every model by its key, so an order never falls back
    // to one fixed model (which would mix the parts strips of two models).
    const engine::Content& content = world.GetContent();
    // Asking first avoids loading a catalogue that is not there; the model is then None.
    if (!content.Exists("resources/" + std::string(CarsData::kResourceName) + ".json")) return CarTypeEnum::None;
    auto cars = world.GetContent().Load<CarsData>(CarsData::kResourceName);
    const CarEntry* entry = cars ? cars->Find(car.CarKey_OwnedCar) : nullptr;
    return entry ? entry->CarTypeP : CarTypeEnum::None;
}

bool IsTowTruck(const OwnedCarComponent&) { return false; }

std::optional<StationOffer> FindOffer(engine::World& world, std::string_view catalogName, std::string_view carKey) {
    if (carKey.empty()) return std::nullopt;
    return StationOffers::Find(world, catalogName, carKey);
}

// A hood that is active but needs repair gives {"hood", Repair, false}; a sound, active part gives
// no record.
std::vector<Detail> SnapshotFromParts(std::span<DetailView* const> parts) {
    std::vector<Detail> out;
    for (DetailView* part : parts) {
        if (!part) continue;
        const DetailData& data = part->GetDetailData();
        // A part without a name could not be matched to anything later, so it is left out.
        if (data.Detail.empty()) continue;
        const bool missing = !part->GetGameObject().ActiveSelf() || data.missing;
        if (missing || data.BreakType != EBreak::None) out.emplace_back(data.Detail, data.BreakType, missing);
    }
    return out;
}

std::vector<Detail> SnapshotBreakdownsFromVisual(const engine::GameObject* car) {
    if (!car) return {};
    // Inactive parts have to be included: they are the missing ones, and without them the list
    // would lose exactly those.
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

// The breakdowns go on after the saved fitting, so the car's own damage list has the last word. A
// car without a selector or a visual skips that step.
void ReloadCar(OwnedCarComponent& car) {
    engine::GameObject& go = car.GetGameObject();
    auto* selector = go.GetComponentInChildren<CarSelector>(true);
    if (selector) selector->LoadDetails_OwnedCar(CarId(car));
    if (auto* visual = go.GetComponentInChildren<ICarVisual>(true)) visual->ApplyBreakdowns(car.Breakdowns);
}

int Reprice(OwnedCarComponent&) { return 0; }

void Toast(std::string_view message) {
    // The message is passed as an argument, not as the format, so braces in it are printed as they
    // are.
    engine::LogWarning("{}", message);
    FloatingTextSpawner::Spawn(message);
}

}  // namespace game::station
