#pragma once
// The vehicle side of the world save's seating seam: whether a car is under
// the player's control, whether it can be entered, which car the player sits
// in, and seating him, answered by the car controller and the enter-and-exit
// components.
namespace game {

class VehicleSeatHooks;

void FillVehicleSeatHooks(VehicleSeatHooks& hooks);

}  // namespace game
