/*
 * Tracks the current manager, the player's car and the camera that follows it. Awake claims the
 * shared instance if no live manager holds it, and Instance searches the current world when the
 * handle is empty.
 */
#include "driving/vehicle/torqa_scene_manager.hpp"

#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"

namespace game {

void Torqa_SceneManager::Describe(engine::TypeBuilder<Torqa_SceneManager>& t) {
    t.Field("activePlayerVehicle", &Torqa_SceneManager::activePlayerVehicle);
    t.Field("activePlayerCamera", &Torqa_SceneManager::activePlayerCamera);
}
namespace {
engine::ResettableStatic<engine::Handle<Torqa_SceneManager>> gInstance;
}

Torqa_SceneManager* Torqa_SceneManager::Instance() {
    if (Torqa_SceneManager* live = gInstance->Get()) return live;
    if (engine::World* world = engine::World::Current()) *gInstance = world->FindObjectOfType<Torqa_SceneManager>();
    return gInstance->Get();
}

void Torqa_SceneManager::Awake() {
    // A second manager does not displace a live one.
    if (!gInstance->Get()) *gInstance = this;
    if (!activePlayerCamera) activePlayerCamera = GetWorld().FindObjectOfType<Torqa_Camera>(true);
}

void Torqa_SceneManager::OnDestroy() {
    // Only the manager that holds the instance clears it, so destroying a duplicate leaves the
    // other in place.
    if (gInstance->Get() == this) *gInstance = nullptr;
}

// The camera keeps its target; RegisterPlayer changes both.
void Torqa_SceneManager::SetActivePlayerVehicle(Torqa_CarController* car) { activePlayerVehicle = car; }

void Torqa_SceneManager::RegisterPlayer(Torqa_CarController* car) {
    if (!car) {
        engine::LogWarning("Torqa_SceneManager: RegisterPlayer without a car");
        return;
    }
    activePlayerVehicle = car;
    // Without a camera the car still becomes the active vehicle.
    if (Torqa_Camera* cam = activePlayerCamera.Get()) cam->SetTarget(car);
}

void Torqa_SceneManager::RegisterPlayer(Torqa_CarController* car, bool isControllable, bool engineState) {
    // Called before the null check so that a missing car is still logged as a warning.
    RegisterPlayer(car);
    if (!car) return;
    car->canControl = isControllable;
    car->SetEngine(engineState);
}

}  // namespace game
