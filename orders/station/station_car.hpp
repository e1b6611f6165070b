#pragma once
// What the lift station and the lift zone read and do on an owned car: its
// identity, its model, its damage as its parts show it, the car market's
// offer for it, and its reload and repricing after a repair or tuning scene.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/scene_flow/car_type_enum.hpp"
#include "orders/model/detail.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class DetailView;
class OwnedCarComponent;

/// The car-market offer a repair order of an owned car is built from.
struct StationOffer {
    std::string CarKey;
    /// Resource name of the model's repair shop.
    std::string ShopCar;
};

namespace station {

/// The car's persistent id: its UniqueID's; empty when it has none.
std::string CarId(const OwnedCarComponent& car);
/// The car's model; the car catalogue's entry for its key when the car does not say.
CarTypeEnum CarType(engine::World& world, const OwnedCarComponent& car);
/// The car is the tow truck, which the lift zone never takes.
bool IsTowTruck(const OwnedCarComponent& car);
/// The first offer of `catalogName` whose key is the car's key; none (logged
/// by the caller) when the catalogue or the offer is missing.
std::optional<StationOffer> FindOffer(engine::World& world, std::string_view catalogName, std::string_view carKey);

/// The damage the parts show: one record per part that is missing (its
/// object inactive or its data saying so) or broken; parts in good order are
/// not listed. A part with an inactive object is missing whatever its data says.
std::vector<Detail> SnapshotFromParts(std::span<DetailView* const> parts);
/// The same over every part of the car (inactive ones included); empty for no car.
std::vector<Detail> SnapshotBreakdownsFromVisual(const engine::GameObject* car);
/// The damage a closed repair scene leaves: parts broken, or not fitted (in the
/// strip or hidden), are listed; a part that is fitted and sound is not.
std::vector<Detail> RemainingFromRepair(std::span<DetailView* const> parts);

/// Reapplies the car's saved fitting and its breakdowns.
void ReloadCar(OwnedCarComponent& car);
/// Recomputes the resale price; returns it.
int Reprice(OwnedCarComponent& car);

/// A short message to the player (logged as well).
void Toast(std::string_view message);

}  // namespace station
}  // namespace game
