/*
 * Hands control back and forth between the walking player and one car. Start sets up the on-foot
 * state, Tab picks GetIn or GetOut by the driving flag, and each of them moves input, engine,
 * cameras, minimap and overlay over together. The camera, minimap, overlay, control panels and
 * scene manager are optional and skipped when absent, but a switch needs both car and player.
 */
#include "driving/player/walk_drive_switch.hpp"

#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/zentrovis.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {

void WalkDriveSwitch::Describe(engine::TypeBuilder<WalkDriveSwitch>& t) {
    t.Field("player", &WalkDriveSwitch::player);
    t.Field("playerCamera", &WalkDriveSwitch::playerCamera);
    t.Field("car", &WalkDriveSwitch::car);
    t.Field("carCamera", &WalkDriveSwitch::carCamera);
    t.Field("minimap", &WalkDriveSwitch::minimap);
    t.Field("overlay", &WalkDriveSwitch::overlay);
    t.Field("footControls", &WalkDriveSwitch::footControls);
    t.Field("carControls", &WalkDriveSwitch::carControls);
}

// Both panels follow the flag, so callers change _driving before calling this.
void WalkDriveSwitch::ShowControls() {
    if (engine::GameObject* foot = footControls.Get()) foot->SetActive(!_driving);
    if (engine::GameObject* inCar = carControls.Get()) inCar->SetActive(_driving);
}

void WalkDriveSwitch::Start() {
    // The scene starts on foot: the car waits without input and its camera is off.
    if (Torqa_CarController* c = car.Get()) c->canControl = false;
    if (Torqa_Camera* cam = carCamera.Get()) {
        cam->SetTarget(car.Get());
        cam->ToggleCamera(false);
    }
    if (Zentrovis* o = overlay.Get()) o->SetMainCamera(playerCamera.Get());
    ShowControls();
}

void WalkDriveSwitch::Update() {
    // True just in the frame the key goes down, so holding Tab does not flip back and forth.
    if (!GetWorld().Input().GetKeyDown(engine::Key::Tab)) return;
    if (_driving) GetOut();
    else GetIn();
}

void WalkDriveSwitch::GetIn() {
    Torqa_CarController* c = car.Get();
    FirstPersonPlayer* p = player.Get();
    // Checked before anything changes, so a refused switch leaves the flag and the controls as
    // they were.
    if (!c || !p) return;
    _driving = true;
    // An inactive player gets no Update, so the movement keys no longer walk him while they drive
    // the car.
    p->GetGameObject().SetActive(false);
    c->playerControl = true;
    c->canControl = true;
    c->SetEngine(true);
    if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance()) manager->RegisterPlayer(c);
    if (Torqa_Camera* cam = carCamera.Get()) {
        cam->SetTarget(c);
        cam->ToggleCamera(true);
    }
    if (MinimapRenderer* map = minimap.Get()) map->target = &c->GetTransform();
    if (Zentrovis* o = overlay.Get(); o && carCamera) o->SetMainCamera(carCamera->GetCamera());
    ShowControls();
}

void WalkDriveSwitch::GetOut() {
    Torqa_CarController* c = car.Get();
    FirstPersonPlayer* p = player.Get();
    if (!c || !p) return;
    _driving = false;
    c->playerControl = false;
    c->canControl = false;
    c->KillEngine();
    if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance()) manager->SetActivePlayerVehicle(nullptr);
    if (Torqa_Camera* cam = carCamera.Get()) cam->ToggleCamera(false);
    const engine::Transform& t = c->GetTransform();
    // Puts him 1.8 to the car's left and 0.2 up: an unrotated car at the origin gives (-1.8, 0.2,
    // 0). This happens before he is activated, so he does not appear for a moment where he got in.
    p->GetTransform().SetPosition(t.Position() - t.Right() * 1.8f + glm::vec3(0, 0.2f, 0));
    p->GetGameObject().SetActive(true);
    if (MinimapRenderer* map = minimap.Get()) map->target = &p->GetTransform();
    if (Zentrovis* o = overlay.Get()) o->SetMainCamera(playerCamera.Get());
    ShowControls();
}

}  // namespace game
