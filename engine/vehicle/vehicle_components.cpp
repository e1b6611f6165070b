/*
 * Enters the wheel type in ComponentTypes under the string "WheelCollider", its sole registration
 * here.
 */
#include "engine/vehicle/vehicle_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/vehicle/wheel_collider.hpp"

namespace engine {

void RegisterVehicleComponents() { ComponentTypes::Register<WheelCollider>("WheelCollider"); }

}  // namespace engine
