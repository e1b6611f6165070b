#pragma once
// Solves every enabled WheelCollider once per fixed step, right after the
// physics world has stepped (it is added after the PhysicsSystem, so its
// PhysicsStep follows the simulation). Wheels are solved in the order they
// were enabled, so two identical runs give identical forces.
//
// Drivers (a car's controller) set the torques for the next step right after
// the wheels are solved. Anything that writes wheel torques in FixedUpdate
// (a brake lock) therefore always has the last word before the next solve.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/world_system.hpp"

namespace engine {

class Component;
class WheelCollider;

/// A component that sets its wheels' torques once per fixed step.
class IVehicleDriver {
public:
    virtual ~IVehicleDriver() = default;
    /// After this step's wheel solve, for the next step.
    virtual void DriveStep(float dt) = 0;
};

class VehicleSystem final : public WorldSystem {
public:
    /// The world's vehicle solver, added (after the physics) the first time anyone asks.
    static VehicleSystem& Of(World& world);

    void Add(WheelCollider& wheel);
    void Remove(WheelCollider& wheel);
    int WheelCount() const { return static_cast<int>(_wheels.size()); }
    /// The component must also be an IVehicleDriver; it is called while it lives and is enabled.
    void AddDriver(Component& component);
    void RemoveDriver(Component& component);

    void PhysicsStep(World& world, float dt) override;

private:
    std::vector<Handle<WheelCollider>> _wheels;
    std::vector<Handle<Component>> _drivers;
};

}  // namespace engine
