/*
 * Reacts to players and vehicles appearing, disappearing, getting in and getting out, and switches
 * bodies, cameras, interface objects and the overlay to match. The player and vehicle components
 * raise events; the manager subscribes to them while enabled and keeps lists of known players,
 * vehicles and car cameras. Interact only asks the active player to get in or out, and the scene
 * changes when the resulting event reaches Entered or Exited. Those two mirror each other, so a
 * change to one usually needs its counterpart in the other.
 */
#include "driving/enter_exit/kobal_enter_exit_manager.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_settings.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/enter_exit/kobal_input_manager.hpp"
#include "driving/overlay/zentrovis.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"

namespace game {

namespace {
// A handle and not an owner: Get can return null, and Instance then looks for a manager again.
engine::ResettableStatic<engine::Handle<Kobal_EnterExitManager>> gInstance;

// An empty handle is skipped, so a scene may leave interface fields unset.
void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Compares by object identity. It keeps the cached lists free of duplicates, as the same player or
// vehicle can arrive both by event and by the search in OnEnable.
template <typename T>
bool Contains(const std::vector<engine::Handle<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Handle<T>& h) { return h.Get() == item; });
}
}  // namespace

void Kobal_EnterExitManager::Describe(engine::TypeBuilder<Kobal_EnterExitManager>& t) {
    t.Field("Indicator", &Kobal_EnterExitManager::Indicator);
    t.Field("PlayerUI", &Kobal_EnterExitManager::PlayerUI);
    t.Field("PlayerControllUI", &Kobal_EnterExitManager::PlayerControllUI);
    t.Field("PlayerCarUI", &Kobal_EnterExitManager::PlayerCarUI);
    t.Field("CameraPlayer", &Kobal_EnterExitManager::CameraPlayer);
    // The field has the same name as its type and hides it inside the class, which is why the code
    // below writes ::game::Torqa_Camera for the type.
    t.Field("Torqa_Camera", &Kobal_EnterExitManager::Torqa_Camera);
    t.Field("CarControllerUI", &Kobal_EnterExitManager::CarControllerUI);
}

// Returns the remembered manager, else one found in the world, else a newly created one; null
// comes back only when there is no current world. A manager created here has empty interface
// handles, which the later code tolerates.
Kobal_EnterExitManager* Kobal_EnterExitManager::Instance() {
    if (Kobal_EnterExitManager* live = gInstance->Get()) return live;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    Kobal_EnterExitManager* found = world->FindObjectOfType<Kobal_EnterExitManager>(true);
    if (!found) found = world->CreateObject("Kobal_EnterExitManager")->AddComponent<Kobal_EnterExitManager>();
    *gInstance = found;
    return found;
}

void Kobal_EnterExitManager::OnEnable() {
    // A live instance is kept, so enabling a second manager doesn't replace the first.
    if (!gInstance->Get()) *gInstance = this;
    // Subscribed for as long as it is enabled, so a manager switched off and on again still
    // hears every entry and exit.
    _subscriptions.clear();
    // The callbacks capture `this`, so each is tied to the life of this component.
    auto life = LifeToken();
    // Adds a callback and stores the subscription with its event, so clearing the list detaches
    // them all.
    auto add = [&](auto& ev, auto fn) { _subscriptions.emplace_back(ev, ev.Add(fn, life)); };
    add(Kobal_EnterExitPlayer::OnKobalPlayerSpawned(), [this](Kobal_EnterExitPlayer* p) { PlayerSpawned(p); });
    add(Kobal_EnterExitPlayer::OnKobalPlayerDestroyed(), [this](Kobal_EnterExitPlayer* p) { PlayerDestroyed(p); });
    add(Kobal_EnterExitVehicle::OnKobalVehicleSpawned(), [this](Kobal_EnterExitVehicle* v) { VehicleSpawned(v); });
    add(Kobal_EnterExitVehicle::OnKobalVehicleDestroyed(), [this](Kobal_EnterExitVehicle* v) { VehicleDestroyed(v); });
    add(Kobal_EnterExitPlayer::OnKobalPlayerEnteredAVehicle(),
        [this](Kobal_EnterExitPlayer* p, Kobal_EnterExitVehicle* v) { Entered(p, v); });
    add(Kobal_EnterExitPlayer::OnKobalPlayerExitedFromAVehicle(),
        [this](Kobal_EnterExitPlayer* p, Kobal_EnterExitVehicle* v) { Exited(p, v); });
    add(Kobal_InputManager::OnInteract(), [this] { Interact(); });
    // Players and cars that announced themselves before this manager listened (scene order,
    // or while it was off) are taken in now.
    for (Kobal_EnterExitPlayer* p : GetWorld().FindObjectsOfType<Kobal_EnterExitPlayer>()) PlayerSpawned(p);
    // Meeting a known player or vehicle again is harmless, since both handlers check their list
    // before adding.
    for (Kobal_EnterExitVehicle* v : GetWorld().FindObjectsOfType<Kobal_EnterExitVehicle>()) VehicleSpawned(v);
}

// Only the subscriptions go; the cached lists and the active player stay for the next time it is
// enabled.
void Kobal_EnterExitManager::OnDisable() { _subscriptions.clear(); }

void Kobal_EnterExitManager::OnDestroy() {
    _subscriptions.clear();
    // Clears the shared handle only if it points here, so destroying another manager leaves the
    // current one in place.
    if (gInstance->Get() == this) *gInstance = nullptr;
}

void Kobal_EnterExitManager::Start() {
    for (const auto& cam : cachedMainCameras)
        if (engine::GameObject* o = cam.Get()) o->SendMessage("ToggleCamera", false);
    Kobal_InputManager::Instance();
    Show(CarControllerUI, false);
}

// The first player reported becomes the active one, and later ones are only listed. Once the
// active player is destroyed, the place stays empty until another is reported.
void Kobal_EnterExitManager::PlayerSpawned(Kobal_EnterExitPlayer* player) {
    if (!player) return;
    if (!Contains(cachedPlayers, player)) cachedPlayers.emplace_back(player);
    if (!activePlayer) activePlayer = player;
}

void Kobal_EnterExitManager::PlayerDestroyed(Kobal_EnterExitPlayer* player) {
    // Handles whose object is already gone are swept out along with the given player.
    std::erase_if(cachedPlayers, [&](const auto& h) { return !h || h.Get() == player; });
    if (activePlayer.Get() == player) activePlayer = nullptr;
}

void Kobal_EnterExitManager::VehicleSpawned(Kobal_EnterExitVehicle* vehicle) {
    if (!vehicle) return;
    if (!Contains(cachedVehicles, vehicle)) cachedVehicles.emplace_back(vehicle);
    // Two vehicles that share a camera object add it once, so the loops send it one message and
    // not two.
    if (engine::GameObject* cam = vehicle->correspondingCamera.Get(); cam && !Contains(cachedMainCameras, cam)) {
        cachedMainCameras.emplace_back(cam);
        cam->SendMessage("ToggleCamera", false);
    }
    if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance())
        if (::game::Torqa_Camera* cam = manager->activePlayerCamera.Get()) cam->ToggleCamera(false);
}

// The vehicle's camera stays in cachedMainCameras; the loops over that list skip handles whose
// object no longer exists.
void Kobal_EnterExitManager::VehicleDestroyed(Kobal_EnterExitVehicle* vehicle) {
    std::erase_if(cachedVehicles, [&](const auto& h) { return !h || h.Get() == vehicle; });
}

// Getting in needs a player on foot with a target. In any other case the call goes on to GetOut,
// so one action serves both directions.
void Kobal_EnterExitManager::Interact() {
    Kobal_EnterExitPlayer* player = activePlayer.Get();
    if (!player) return;
    engine::LogInfo("EnterExitManager - Interact");
    if (!player->inVehicle && player->targetVehicle) {
        // The same checks as the E key: never into a car that moves too fast.
        player->TryGetIn(player->targetVehicle.Get());
        return;
    }
    player->GetOut();
}

void Kobal_EnterExitManager::Entered(Kobal_EnterExitPlayer* player, Kobal_EnterExitVehicle* vehicle) {
    if (!player || !vehicle) return;
    engine::LogInfo("Player Named {} has entered a vehicle named {}", player->GetGameObject().Name(),
                    vehicle->GetGameObject().Name());
    player->inVehicle = vehicle;
    engine::GameObject& body = player->GetGameObject();
    // The body is switched off before it is moved, then parented and set to the car's origin with
    // no rotation of its own, so it travels with the car unseen.
    body.SetActive(false);
    body.GetTransform().SetParent(&vehicle->GetTransform(), true);
    body.GetTransform().SetLocalPosition({0, 0, 0});
    body.GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (player->isTPSController)
        if (engine::Camera* cam = player->characterCamera.Get()) cam->GetGameObject().SetActive(false);
    engine::LogInfo("PlayerinVechicle");

    Torqa_CarController* car = vehicle->CarController();
    // Only the camera of the entered vehicle is switched on and given the car to follow; every
    // other cached camera is told to go off, so two car cameras don't run together.
    for (const auto& handle : cachedMainCameras) {
        engine::GameObject* cam = handle.Get();
        if (!cam) continue;
        if (cam == vehicle->correspondingCamera.Get()) {
            cam->SendMessage("ToggleCamera", true);
            cam->SendMessage("SetTarget", car);
        } else {
            cam->SendMessage("ToggleCamera", false);
        }
    }
    vehicle->GetGameObject().SendMessage("SetCanControl", true);
    // The controller may sit on another object than the enter/exit component. Both then get the
    // message, and the comparison prevents sending it twice when they are the same object.
    if (car && &car->GetGameObject() != &vehicle->GetGameObject()) car->GetGameObject().SendMessage("SetCanControl", true);
    // With this setting off, getting in gives control but sends no engine message.
    if (Kobal_EnterExitSettings::Get().startStopEngine) {
        vehicle->GetGameObject().SendMessage("SetEngine", true);
        if (car && &car->GetGameObject() != &vehicle->GetGameObject()) car->GetGameObject().SendMessage("SetEngine", true);
    }
    // Completes the link from the vehicle's side; the player's side, inVehicle, was set at the
    // top.
    vehicle->driver = player;

    Show(PlayerCarUI, true);
    Show(PlayerUI, false);
    Show(PlayerControllUI, false);
    Show(CarControllerUI, true);
    engine::LogInfo("PlayerinVechicle SetUI");
    if (Zentrovis* overlay = Indicator.Get())
        if (::game::Torqa_Camera* cam = Torqa_Camera.Get()) overlay->SetMainCamera(cam->GetCamera());
    if (car)
        if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance()) manager->SetActivePlayerVehicle(car);
}

void Kobal_EnterExitManager::Exited(Kobal_EnterExitPlayer* player, Kobal_EnterExitVehicle* vehicle) {
    if (!player || !vehicle) return;
    engine::LogInfo("Player Named {} has exited from a vehicle named {}", player->GetGameObject().Name(),
                    vehicle->GetGameObject().Name());
    player->inVehicle = nullptr;
    engine::GameObject& body = player->GetGameObject();
    engine::Transform& car = vehicle->GetTransform();
    // Detached first, with the world pose kept, so the rotation and position set below are world
    // values and no longer follow the car.
    body.GetTransform().SetParent(nullptr, true);
    const glm::vec3 forward = car.Forward();
    // Takes only the heading from the car, so the player stands upright even if it is tilted. A
    // forward of (1, 0, 0) gives atan2(1, 0), a quarter turn.
    const float yaw = std::atan2(forward.x, forward.z);
    body.GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    // Without a getOutPosition the player lands 1.5 units to the car's left: with the car at the
    // origin and Right() at (1, 0, 0), that is x = -1.5.
    if (engine::Transform* at = vehicle->getOutPosition.Get()) body.GetTransform().SetPosition(at->Position());
    else body.GetTransform().SetPosition(car.Position() - car.Right() * 1.5f);
    // Switched on only after it has been placed, so the body never becomes active at the car's
    // origin.
    body.SetActive(true);
    if (player->isTPSController)
        if (engine::Camera* cam = player->characterCamera.Get()) cam->GetGameObject().SetActive(true);

    // All car cameras go off here, and the player's own camera object is shown further down.
    for (const auto& handle : cachedMainCameras)
        if (engine::GameObject* cam = handle.Get()) cam->SendMessage("ToggleCamera", false);
    // An empty car never runs on: the engine stopped on getting out stays off, whatever
    // keepEnginesAlive says (a start here would also show a broken engine's message on
    // every exit).
    vehicle->driver = nullptr;

    Show(PlayerCarUI, false);
    Show(CameraPlayer, true);
    Show(PlayerUI, true);
    Show(PlayerControllUI, true);
    Show(CarControllerUI, false);
    if (Zentrovis* overlay = Indicator.Get())
        if (engine::GameObject* cam = CameraPlayer.Get()) overlay->SetMainCamera(cam->GetComponent<engine::Camera>());
    // Entered reports only vehicles that have a controller, so the active vehicle is cleared under
    // the same condition.
    if (vehicle->CarController())
        if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance()) manager->SetActivePlayerVehicle(nullptr);
}

}  // namespace game
