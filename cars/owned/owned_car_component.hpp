#pragma once
// The state of a car the player owns: its identity (shown name, catalogue key,
// persistent id, model), its breakdowns and its resale price. It restores the
// car's saved fitting when the car's scene starts and stores it when the car
// goes away; the world save and the lift station read and write the rest.
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "cars/parts/car_stats.hpp"
#include "cars/root/i_car_visual.hpp"
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/scene_flow/car_type_enum.hpp"
#include "orders/model/detail.hpp"

namespace game {

class CarSelector;

class OwnedCarComponent final : public engine::Component, public IOwnedCarBreakdowns {
public:
    /// The car's shown name.
    TranslatableString CarName;
    /// Shown in the car market and scrapyard lists.
    std::int32_t Milliage = 0;
    /// The car's catalogue key.
    std::string CarKey_OwnedCar;
    /// The car's persistent id (its UniqueID's, taken when the scene starts); keys its fitting.
    std::string UniqueId;
    CarTypeEnum CarType = CarTypeEnum::None;
    /// The tow truck: the lift zone does not take it and the scrapyard does not list it.
    bool isGazel = false;
    /// The car's damaged or missing parts.
    std::vector<Detail> Breakdowns;
    /// The price last computed, before it is raised to 0 (it can be negative).
    std::int32_t finalPrice = 0;
    std::int32_t basePrice = 1000;
    std::int32_t penaltyPerBroken = 50;
    std::int32_t bonusPerTuning = 100;
    /// Skip restoring the saved fitting when the scene starts.
    bool DontLoadOnStart = false;
    /// Keep the engine layer shown when the scene starts.
    bool DontDestroyEngine = false;
    /// The car stands on the lift station; the world save then stores the saveSpawn pose.
    bool onRepairStation = false;
    /// Local pose the car had before it was taken onto the station.
    glm::vec3 saveSpawnPosition{0.f};
    glm::quat saveSpawnRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 saveSpawnScale{1.f};

    void SetBreakdowns(std::vector<Detail> breakdowns) override { Breakdowns = std::move(breakdowns); }

    /// Records the car's current local pose as the one to restore, and marks it on the station.
    void EnterRepairStation();
    void LeaveRepairStation() { onRepairStation = false; }

    /// Applies the fitting saved under UniqueId, drops breakdowns of tuned slots, then shows
    /// the breakdowns.
    void LoadDetails();
    /// A slot fitted with a tuning part cannot be broken: drops its breakdowns.
    void ReconcileBreakdownsWithSavedTuning();
    /// Resale price, at least 0: basePrice + (2 - broken) x penaltyPerBroken + tuned x
    /// bonusPerTuning over every part view (inactive ones included). Stores finalPrice.
    std::int32_t CalculateCurrentPrice();
    /// Sum of one stat over the fitted parts, each value cut toward zero.
    std::int32_t SumStat(const std::function<float(const CarStats&)>& selector) const;
    void SetBasePrice(std::int32_t value) { basePrice = value; }
    /// Asks the car's body damage to be repaired now.
    void RepairDetail();

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<OwnedCarComponent>& t) {
        t.Field("CarName", &OwnedCarComponent::CarName);
        t.Field("Milliage", &OwnedCarComponent::Milliage);
        t.Field("CarKey_OwnedCar", &OwnedCarComponent::CarKey_OwnedCar);
        t.Field("UniqueId", &OwnedCarComponent::UniqueId);
        t.Field("CarType", &OwnedCarComponent::CarType);
        t.Field("isGazel", &OwnedCarComponent::isGazel);
        t.Field("Breakdowns", &OwnedCarComponent::Breakdowns);
        t.Field("finalPrice", &OwnedCarComponent::finalPrice);
        t.Field("basePrice", &OwnedCarComponent::basePrice);
        t.Field("penaltyPerBroken", &OwnedCarComponent::penaltyPerBroken);
        t.Field("bonusPerTuning", &OwnedCarComponent::bonusPerTuning);
        t.Field("DontLoadOnStart", &OwnedCarComponent::DontLoadOnStart);
        t.Field("DontDestroyEngine", &OwnedCarComponent::DontDestroyEngine);
        t.Field("onRepairStation", &OwnedCarComponent::onRepairStation);
        t.Field("saveSpawnPosition", &OwnedCarComponent::saveSpawnPosition);
        t.Field("saveSpawnRotation", &OwnedCarComponent::saveSpawnRotation);
        t.Field("saveSpawnScale", &OwnedCarComponent::saveSpawnScale);
    }

private:
    /// The car model's root: on this object or below it.
    CarSelector* Selector() const;
};

}  // namespace game
