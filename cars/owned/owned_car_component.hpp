#pragma once
// The state of a car the player owns, as far as the world save and the lift
// station read and write it: its catalogue key, its breakdowns and where it
// stood before it was taken onto a repair station.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "cars/root/i_car_visual.hpp"
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "orders/model/detail.hpp"

namespace game {

class OwnedCarComponent final : public engine::Component, public IOwnedCarBreakdowns {
public:
    /// The car's catalogue key.
    std::string CarKey_OwnedCar;
    /// The car's damaged or missing parts.
    std::vector<Detail> Breakdowns;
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

    static void Describe(engine::TypeBuilder<OwnedCarComponent>& t) {
        t.Field("CarKey_OwnedCar", &OwnedCarComponent::CarKey_OwnedCar);
        t.Field("Breakdowns", &OwnedCarComponent::Breakdowns);
        t.Field("onRepairStation", &OwnedCarComponent::onRepairStation);
        t.Field("saveSpawnPosition", &OwnedCarComponent::saveSpawnPosition);
        t.Field("saveSpawnRotation", &OwnedCarComponent::saveSpawnRotation);
        t.Field("saveSpawnScale", &OwnedCarComponent::saveSpawnScale);
    }
};

}  // namespace game
