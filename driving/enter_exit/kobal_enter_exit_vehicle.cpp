/*
 * On enabling, the car completes its own setup: an exit point, a camera and input switched off,
 * and then announces itself. While it has a driver it watches for F and passes the request to that
 * player, who decides whether the speed allows it.
 */
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"

#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/input/key.hpp"

namespace game {

void Kobal_EnterExitVehicle::Describe(engine::TypeBuilder<Kobal_EnterExitVehicle>& t) {
    t.Field("correspondingCamera", &Kobal_EnterExitVehicle::correspondingCamera);
    t.Field("getOutPosition", &Kobal_EnterExitVehicle::getOutPosition);
}

engine::Event<Kobal_EnterExitVehicle*>& Kobal_EnterExitVehicle::OnKobalVehicleSpawned() {
    static engine::StaticEvent<Kobal_EnterExitVehicle*> ev;
    return ev;
}

engine::Event<Kobal_EnterExitVehicle*>& Kobal_EnterExitVehicle::OnKobalVehicleDestroyed() {
    static engine::StaticEvent<Kobal_EnterExitVehicle*> ev;
    return ev;
}

Torqa_CarController* Kobal_EnterExitVehicle::CarController() const {
    // Looked up again as long as the handle is empty, so a controller added later is still found.
    if (!_car) _car = GetGameObject().GetComponentInParent<Torqa_CarController>(true);
    return _car.Get();
}

void Kobal_EnterExitVehicle::GetOut() {
    if (Kobal_EnterExitPlayer* p = driver.Get()) p->GetOut();
}

void Kobal_EnterExitVehicle::OnEnable() {
    engine::Transform& self = GetTransform();
    if (!getOutPosition) {
        // A child that already carries the name wins over a new point, so a position placed by
        // hand is kept.
        if (engine::Transform* found = self.Find(kGetOutPosName)) {
            getOutPosition = found;
        } else {
            engine::GameObject* point = GetWorld().CreateObject(kGetOutPosName);
            point->GetTransform().SetParent(&self, false);
            // Local to the car, so the point moves and turns with it: an unrotated, unscaled car
            // at x 10 puts it at x 8.5.
            point->GetTransform().SetLocalPosition({-1.5f, 0.0f, 0.0f});
            point->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
            getOutPosition = &point->GetTransform();
        }
    }
    if (!correspondingCamera) {
        if (Torqa_Camera* cam = GetWorld().FindObjectOfType<Torqa_Camera>(true)) correspondingCamera = &cam->GetGameObject();
    }
    // An empty car takes no input.
    if (Torqa_CarController* car = CarController()) car->GetGameObject().SendMessage("SetCanControl", false);
    // Comes last so that listeners receive a car whose exit point is already set.
    OnKobalVehicleSpawned().Raise(this);
}

// Tied to disabling, not only to destruction: a car switched off is reported as gone and reported
// as spawned again when enabled.
void Kobal_EnterExitVehicle::OnDisable() { OnKobalVehicleDestroyed().Raise(this); }

void Kobal_EnterExitVehicle::Update() {
    if (driver && GetWorld().Input().GetKeyDown(engine::Key::F)) GetOut();
}

}  // namespace game
