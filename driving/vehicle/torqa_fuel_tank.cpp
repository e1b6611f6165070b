/*
 * Burns fuel each physics step while the engine runs, at a rate set by the controller's throttle,
 * and kills the engine through the controller when the level reaches zero.
 */
#include "driving/vehicle/torqa_fuel_tank.hpp"

#include <algorithm>

#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_engine.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"

namespace game {

// Replaces the full level set in scene data, so a car that starts part full can be refilled only
// to that level.
void Torqa_FuelTank::Start() { fuelTankCapacityDefault = fuelTankCapacity; }

void Torqa_FuelTank::Refill(float amountOfFuel) {
    engine::LogInfo("amountOfFuel = {}", amountOfFuel);
    // A negative amount would drain the tank below empty; it stops at empty instead.
    fuelTankCapacity = std::clamp(fuelTankCapacity + amountOfFuel, 0.0f, std::max(fuelTankCapacityDefault, 0.0f));
    engine::LogInfo("Refill = {}", fuelTankCapacity);
}

void Torqa_FuelTank::FixedUpdate() {
    Torqa_CarController* car = CarController();
    Torqa_Engine* engine = car ? car->Engine() : nullptr;
    if (!engine || !engine->engineRunning) return;
    // With the default rates, half throttle gives 1.5 + 23.5 * 0.5 = 13.25 litres per hour.
    const float perHour = idleConsumption + (fullThrottleConsumption - idleConsumption) * car->ThrottleOutput();
    fuelTankCapacity -= perHour / 3600.0f * GetWorld().Time().fixedDeltaTime;
    if (fuelTankCapacity > 0.0f) return;
    fuelTankCapacity = 0.0f;
    engine::LogInfo("Torqa_FuelTank: the tank is empty");
    car->KillEngine();
}

}  // namespace game
