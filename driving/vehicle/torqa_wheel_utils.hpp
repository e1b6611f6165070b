#pragma once
// Switches one wheel of a drivable car on or off: a wheel whose part is taken
// off the car must not hold the car up.
namespace game {

class Torqa_CarController;

class TorqaWheelUtils {
public:
    /// Enables or disables the physics wheel of that axle's left or right wheel. Nothing
    /// without a car, an axle manager, such an axle, or a physics wheel on that side.
    static void SetWheelActive(Torqa_CarController* car, int axleIndex, bool left, bool active);
};

}  // namespace game
