#pragma once
// The car's fuel: the engine burns it while it runs (idle use plus more with
// throttle, litres per hour of game time); an empty tank stops the engine.
#include "driving/vehicle/torqa_main_component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Torqa_FuelTank final : public Torqa_MainComponent {
public:
    /// Litres in the tank now.
    float fuelTankCapacity = 60.0f;
    /// The full level: the starting level, taken when the tank starts.
    float fuelTankCapacityDefault = 60.0f;
    /// Litres per hour with the engine idling, and at full throttle.
    float idleConsumption = 1.5f;
    float fullThrottleConsumption = 25.0f;

    /// Adds fuel, capped at the full level and never below empty; logs the amount and the level.
    void Refill(float amountOfFuel);

    void Start() override;
    void FixedUpdate() override;

    static void Describe(engine::TypeBuilder<Torqa_FuelTank>& t) {
        t.Field("fuelTankCapacity", &Torqa_FuelTank::fuelTankCapacity);
        t.Field("fuelTankCapacityDefault", &Torqa_FuelTank::fuelTankCapacityDefault);
        t.Field("idleConsumption", &Torqa_FuelTank::idleConsumption);
        t.Field("fullThrottleConsumption", &Torqa_FuelTank::fullThrottleConsumption);
    }
};

}  // namespace game
