#include "cars/owned/owned_car_component.hpp"

#include "engine/core/transform.hpp"

namespace game {

void OwnedCarComponent::EnterRepairStation() {
    // Without this pose a car saved on the station would come back at the
    // origin with zero scale.
    const engine::Transform& t = GetTransform();
    saveSpawnPosition = t.LocalPosition();
    saveSpawnRotation = t.LocalRotation();
    saveSpawnScale = t.LocalScale();
    onRepairStation = true;
}

}  // namespace game
