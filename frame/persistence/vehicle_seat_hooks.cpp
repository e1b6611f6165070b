/*
 * Makes a world's hooks when they are first asked for, runs the registered installer on them, and
 * wraps the hooks so that an unset one gives a fixed answer, since calling an empty std::function
 * throws. The installer runs once per world, so one registered later does not reach hooks that
 * already exist.
 */
#include "frame/persistence/vehicle_seat_hooks.hpp"

#include <memory>

#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {

std::function<void(VehicleSeatHooks&)>& Installer() {
    static engine::ResettableStatic<std::function<void(VehicleSeatHooks&)>> installer;
    return *installer;
}

}  // namespace

VehicleSeatHooks& VehicleSeatHooks::Of(engine::World& world) {
    if (auto* hooks = world.GetSystem<VehicleSeatHooks>()) return *hooks;
    // Added to the world before the installer runs, so an installer that calls Of gets these hooks
    // and does not start a second set.
    VehicleSeatHooks& hooks = world.AddSystem(std::make_unique<VehicleSeatHooks>());
    if (const auto& install = Installer()) install(hooks);
    return hooks;
}

void VehicleSeatHooks::SetInstaller(std::function<void(VehicleSeatHooks&)> installer) {
    Installer() = std::move(installer);
}

std::optional<bool> VehicleSeatHooks::PlayerControlOf(const engine::GameObject& car) const {
    return PlayerControl ? PlayerControl(car) : std::nullopt;
}

bool VehicleSeatHooks::CanSeat(const engine::GameObject& car) const {
    return HasEnterExitVehicle && HasEnterExitVehicle(car);
}

engine::GameObject* VehicleSeatHooks::CarOf(const engine::GameObject& player) const {
    return InVehicle ? InVehicle(player) : nullptr;
}

engine::GameObject* VehicleSeatHooks::Player(engine::World& world) const {
    return FindPlayer ? FindPlayer(world) : nullptr;
}

bool VehicleSeatHooks::Seat(engine::GameObject& player, engine::GameObject& car) const {
    if (!GetIn) return false;
    GetIn(player, car);
    return true;
}

}  // namespace game
