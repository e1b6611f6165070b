/*
 * Keeps the lists of wheels and drivers and runs both once per physics step. A step gathers the
 * wheels whose body can be pushed and counts them per body, solves each with its share of the
 * mass, and last calls the drivers, whose torques wait for the next solve. Both lists hold
 * handles, and empty ones are dropped before each list is walked.
 */
#include "engine/vehicle/vehicle_system.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/wheel_collider.hpp"

namespace engine {

VehicleSystem& VehicleSystem::Of(World& world) {
    if (VehicleSystem* system = world.GetSystem<VehicleSystem>()) return *system;
    PhysicsSystem::Of(world);
    return world.AddSystem(std::make_unique<VehicleSystem>());
}

void VehicleSystem::Add(WheelCollider& wheel) {
    Handle<WheelCollider> h(&wheel);
    // Adding a wheel twice has no effect; a duplicate would be solved twice and skew the mass
    // shares.
    if (std::find(_wheels.begin(), _wheels.end(), h) == _wheels.end()) _wheels.push_back(h);
}

void VehicleSystem::Remove(WheelCollider& wheel) {
    Handle<WheelCollider> h(&wheel);
    _wheels.erase(std::remove(_wheels.begin(), _wheels.end(), h), _wheels.end());
}

void VehicleSystem::AddDriver(Component& component) {
    Handle<Component> h(&component);
    if (std::find(_drivers.begin(), _drivers.end(), h) == _drivers.end()) _drivers.push_back(h);
}

void VehicleSystem::RemoveDriver(Component& component) {
    Handle<Component> h(&component);
    _drivers.erase(std::remove(_drivers.begin(), _drivers.end(), h), _drivers.end());
}

void VehicleSystem::PhysicsStep(World& world, float dt) {
    PhysicsSystem* physics = PhysicsSystem::Find(world);
    if (!physics || dt <= 0.0f) return;
    PhysicsWorld& server = physics->Server();

    // Each wheel carries an equal share of its body's mass; bodies that are not
    // dynamic (a car frozen on a lift) are not driven.
    struct Entry {
        WheelCollider* wheel;
        BodyId body;
    };
    std::vector<Entry> live;
    live.reserve(_wheels.size());
    // The counts must be complete before the first solve, hence two loops: 1200 kg on four live
    // wheels is 300 kg each, on three 400 kg.
    std::map<std::uint64_t, int> perBody;
    std::erase_if(_wheels, [](const Handle<WheelCollider>& h) { return !h; });
    for (const Handle<WheelCollider>& h : _wheels) {
        WheelCollider* wheel = h.Get();
        if (!wheel->IsActiveAndEnabled()) continue;
        Rigidbody* rb = wheel->Body();
        const BodyId body = rb ? rb->Id() : BodyId{};
        if (!body.IsValid() || !server.Exists(body) || server.GetBodyType(body) != BodyType::Dynamic) {
            // Drops the old readings, so the wheel does not go on reporting ground from an earlier
            // step.
            wheel->ClearContact();
            continue;
        }
        live.push_back({wheel, body});
        ++perBody[body.Packed()];
    }
    for (const Entry& e : live) {
        const float share = server.GetMass(e.body) / static_cast<float>(perBody[e.body.Packed()]);
        e.wheel->Solve(server, e.body, share, dt);
    }

    std::erase_if(_drivers, [](const Handle<Component>& h) { return !h; });
    const std::vector<Handle<Component>> drivers = _drivers;  // a driver may add or remove others
    for (const Handle<Component>& h : drivers) {
        // Looked up afresh because an earlier driver in this loop may have destroyed or disabled
        // this one.
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // AddDriver takes any component, so one that is not an IVehicleDriver is passed over here.
        if (auto* driver = dynamic_cast<IVehicleDriver*>(c)) driver->DriveStep(dt);
    }
}

}  // namespace engine
