/*
 * Fills a table of callbacks through which saving code can ask about cars and players and seat a
 * player, while handling only plain game objects. The callbacks capture nothing and look the
 * components up on every call, so they hold no pointers that could outlive a world.
 */
#include "driving/enter_exit/vehicle_seat_hooks_filler.hpp"

#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"

namespace game {
namespace {

// The enter-and-exit part of a car: on its root or on a child of it.
Kobal_EnterExitVehicle* VehicleOf(const engine::GameObject& car) {
    // The root is tried first, so a part there wins over one on a child.
    if (auto* vehicle = car.GetComponent<Kobal_EnterExitVehicle>()) return vehicle;
    return car.GetComponentInChildren<Kobal_EnterExitVehicle>(true);
}

}  // namespace

void FillVehicleSeatHooks(VehicleSeatHooks& hooks) {
    hooks.PlayerControl = [](const engine::GameObject& car) -> std::optional<bool> {
        if (const auto* controller = car.GetComponent<Torqa_CarController>()) return controller->playerControl;
        // No value means the object has no controller, which differs from false, a car the player
        // does not control.
        return std::nullopt;
    };
    hooks.HasEnterExitVehicle = [](const engine::GameObject& car) { return VehicleOf(car) != nullptr; };
    hooks.InVehicle = [](const engine::GameObject& playerObject) -> engine::GameObject* {
        const auto* player = playerObject.GetComponent<Kobal_EnterExitPlayer>();
        // The caller may pass a parent of the player component, so the children are searched too.
        if (!player) player = playerObject.GetComponentInChildren<Kobal_EnterExitPlayer>(true);
        const Kobal_EnterExitVehicle* vehicle = player ? player->inVehicle.Get() : nullptr;
        if (!vehicle) return nullptr;
        // The car is the object its identity and controller sit on.
        if (Torqa_CarController* controller = vehicle->CarController()) return &controller->GetGameObject();
        // Without a controller the object holding the enter-and-exit part stands for the car.
        return &vehicle->GetGameObject();
    };
    hooks.FindPlayer = [](engine::World& world) -> engine::GameObject* {
        auto* player = world.FindObjectOfType<Kobal_EnterExitPlayer>();
        return player ? &player->GetGameObject() : nullptr;
    };
    hooks.GetIn = [](engine::GameObject& playerObject, engine::GameObject& car) {
        auto* player = playerObject.GetComponent<Kobal_EnterExitPlayer>();
        if (!player) player = playerObject.GetComponentInChildren<Kobal_EnterExitPlayer>(true);
        // Either lookup can come back empty, and then nobody is seated. GetIn is used rather than
        // TryGetIn, so neither the speed limit nor the entry test can refuse: a car at 30 still
        // takes the player with a limit of 20.
        Kobal_EnterExitVehicle* vehicle = VehicleOf(car);
        // GetIn also hands the car's controller to the player.
        if (player && vehicle) player->GetIn(vehicle);
    };
}

}  // namespace game
