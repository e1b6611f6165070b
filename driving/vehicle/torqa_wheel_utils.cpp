/*
 * Resolves car, axle manager, axle and side to a physics wheel and sets its enabled state, giving
 * up quietly at the first link that is missing.
 */
#include "driving/vehicle/torqa_wheel_utils.hpp"

#include "driving/vehicle/torqa_axles.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"

namespace game {

void TorqaWheelUtils::SetWheelActive(Torqa_CarController* car, int axleIndex, bool left, bool active) {
    if (!car) return;
    Torqa_Axles* axles = car->AxleManager();
    // The negative test must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (!axles || axleIndex < 0 || axleIndex >= static_cast<int>(axles->Axles.size())) return;
    const Torqa_Axle& axle = axles->Axles[static_cast<std::size_t>(axleIndex)];
    Torqa_WheelCollider* wheel = (left ? axle.leftWheelCollider : axle.rightWheelCollider).Get();
    if (!wheel) return;
    if (engine::WheelCollider* collider = wheel->WheelCollider()) collider->SetEnabled(active);
}

}  // namespace game
