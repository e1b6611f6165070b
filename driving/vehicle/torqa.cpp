/*
 * Starts, stops and spawns cars for callers that hold just a controller pointer. Both functions
 * ask the car's engine gate before StartEngine, while stopping goes straight to KillEngine. A null
 * car or template is logged and ends the call.
 */
#include "driving/vehicle/torqa.hpp"

#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

void Torqa::SetEngine(Torqa_CarController* vehicle, bool engineState) {
    if (!vehicle) {
        engine::LogWarning("Torqa.SetEngine: no vehicle");
        return;
    }
    if (!engineState) {
        vehicle->KillEngine();
        return;
    }
    if (!vehicle->PassesEngineGate(true)) return;
    vehicle->StartEngine();
}

Torqa_CarController* Torqa::SpawnTorqa(const Torqa_CarController* vehiclePrefab, glm::vec3 position,
                                       glm::quat rotation, bool registerAsPlayerVehicle, bool isControllable,
                                       bool isEngineRunning) {
    if (!vehiclePrefab) {
        engine::LogError("Torqa.SpawnTorqa: no vehicle template");
        return nullptr;
    }
    engine::World& world = vehiclePrefab->GetWorld();
    engine::GameObject* copy = world.Instantiate(vehiclePrefab->GetGameObject(), position, rotation);
    if (!copy) return nullptr;
    // A template may be kept inactive in the scene, so its copy is switched on explicitly.
    copy->SetActive(true);
    Torqa_CarController* car = copy->GetComponent<Torqa_CarController>();
    if (!car) return nullptr;
    car->canControl = isControllable;
    if (registerAsPlayerVehicle) {
        if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance()) manager->RegisterPlayer(car);
        else engine::LogWarning("Torqa.SpawnTorqa: no Torqa_SceneManager to register the vehicle with");
    }
    if (isEngineRunning) {
        // A refusal by the gate skips the start but does not undo the spawn: the car is still
        // returned, placed and registered as asked.
        if (car->PassesEngineGate(false)) car->StartEngine();
    } else {
        car->KillEngine();
    }
    return car;
}

}  // namespace game
