/*
 * Each frame a ray, with a wider sphere as fallback, looks for a car ahead; a hit that passes the
 * entry test becomes the target, and E tries to enter it. Getting in and out each have a checked
 * way and an unchecked one: TryGetIn and GetOut test speed, then hand over to GetIn and Leave,
 * which do the work. Those two update the player's references and the car's control flag and raise
 * the entered or exited event, through which the rest of the scene follows. The car's driver
 * handle is only read here, so seating counts as complete once that handle points back to this
 * player.
 */
#include "driving/enter_exit/kobal_enter_exit_player.hpp"

#include <cmath>

#include "driving/enter_exit/kobal_enter_exit_settings.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/overlay/minimap_item.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/input/key.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/render/camera.hpp"
#include "engine/routine/scheduler.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {

void Kobal_EnterExitPlayer::Describe(engine::TypeBuilder<Kobal_EnterExitPlayer>& t) {
    t.Field("isTPSController", &Kobal_EnterExitPlayer::isTPSController);
    t.Field("rayHeight", &Kobal_EnterExitPlayer::rayHeight);
    t.Field("canControl", &Kobal_EnterExitPlayer::canControl);
    t.Field("maxInteractDistance", &Kobal_EnterExitPlayer::maxInteractDistance);
    t.Field("sphereRadius", &Kobal_EnterExitPlayer::sphereRadius);
    t.Field("interactMask", &Kobal_EnterExitPlayer::interactMask);
    t.Field("GetInCar", &Kobal_EnterExitPlayer::GetInCar);
    t.Field("playerStartsAsInVehicle", &Kobal_EnterExitPlayer::playerStartsAsInVehicle);
    t.Field("inVehicle", &Kobal_EnterExitPlayer::inVehicle);
    t.Field("characterCamera", &Kobal_EnterExitPlayer::characterCamera);
}

engine::Event<Kobal_EnterExitPlayer*>& Kobal_EnterExitPlayer::OnKobalPlayerSpawned() {
    // Built on the first call and then shared by all players, so a listener can subscribe before
    // any player exists.
    static engine::StaticEvent<Kobal_EnterExitPlayer*> ev;
    return ev;
}

engine::Event<Kobal_EnterExitPlayer*>& Kobal_EnterExitPlayer::OnKobalPlayerDestroyed() {
    static engine::StaticEvent<Kobal_EnterExitPlayer*> ev;
    return ev;
}

engine::Event<Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*>& Kobal_EnterExitPlayer::OnKobalPlayerEnteredAVehicle() {
    static engine::StaticEvent<Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*> ev;
    return ev;
}

engine::Event<Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*>&
Kobal_EnterExitPlayer::OnKobalPlayerExitedFromAVehicle() {
    static engine::StaticEvent<Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*> ev;
    return ev;
}

bool Kobal_EnterExitPlayer::IsEnterable(const Kobal_EnterExitVehicle* vehicle) {
    // Accepts null because Aim passes on the result of a parent lookup, which finds nothing when
    // the hit object is not part of a car.
    if (!vehicle) return false;
    const Torqa_CarController* car = vehicle->CarController();
    return car && !car->OnForkLift && car->IsActiveAndEnabled();
}

void Kobal_EnterExitPlayer::ShowPrompt(bool shown) {
    if (engine::GameObject* prompt = GetInCar.Get()) prompt->SetActive(shown);
}

void Kobal_EnterExitPlayer::Awake() {
    // A car set in the scene data counts only for a player who starts seated; otherwise Interact
    // or GetOut would treat him as sitting in it.
    if (!playerStartsAsInVehicle) inVehicle = nullptr;
    // With a third-person controller the camera is left unset, since Aim then starts from the body
    // anyway.
    if (!characterCamera && !isTPSController) characterCamera = GetGameObject().GetComponentInChildren<engine::Camera>(true);
    ShowPrompt(false);
}

void Kobal_EnterExitPlayer::OnEnable() {
    // Raised before the seating routine starts, so listeners know the player before an entered
    // event for him can arrive.
    OnKobalPlayerSpawned().Raise(this);
    if (!playerStartsAsInVehicle) return;
    // The car settles one physics step before the player is seated in it.
    StartCoroutine(SeatAfterStep());
}

engine::Routine Kobal_EnterExitPlayer::SeatAfterStep() {
    co_await engine::WaitForFixedUpdate();
    // The handle is read after the wait, not before it, so a car that has gone in the meantime is
    // simply skipped.
    if (Kobal_EnterExitVehicle* v = inVehicle.Get()) GetIn(v);
}

void Kobal_EnterExitPlayer::OnDestroy() { OnKobalPlayerDestroyed().Raise(this); }

Kobal_EnterExitVehicle* Kobal_EnterExitPlayer::Aim() const {
    glm::vec3 origin;
    glm::vec3 direction;
    if (const engine::Camera* cam = characterCamera.Get(); cam && !isTPSController) {
        origin = cam->GetTransform().Position();
        direction = cam->GetTransform().Forward();
    } else {
        // Aims from the body, lifted by rayHeight: a character standing at height 2 with rayHeight
        // 1 casts from height 3.
        origin = GetTransform().Position() + glm::vec3(0, rayHeight, 0);
        direction = GetTransform().Forward();
    }
    engine::RaycastHit hit;
    bool found = engine::Physics::Raycast(GetWorld(), origin, direction, hit, maxInteractDistance, interactMask,
                                          triggerMode);
    // The sphere runs only when the ray hit nothing at all. A ray stopped by a wall ends the
    // search, so the sphere cannot pick a car beside that wall.
    if (!found && sphereRadius > 0.001f)
        found = engine::Physics::SphereCast(GetWorld(), origin, sphereRadius, direction, hit, maxInteractDistance,
                                            interactMask, triggerMode);
    if (!found || !hit.collider) return nullptr;
    // The collider may sit on a child part such as a door, so the search climbs from the hit
    // object to the car.
    auto* vehicle = hit.collider->GetGameObject().GetComponentInParent<Kobal_EnterExitVehicle>();
    return IsEnterable(vehicle) ? vehicle : nullptr;
}

void Kobal_EnterExitPlayer::Update() {
    if (!canControl) return;
    if (Kobal_EnterExitVehicle* vehicle = Aim()) {
        targetVehicle = vehicle;
        ShowPrompt(true);
        // The result is ignored: when the car is too fast the prompt stays up and the player can
        // press again.
        if (GetWorld().Input().GetKeyDown(engine::Key::E)) TryGetIn(vehicle);
    } else {
        targetVehicle = nullptr;
        ShowPrompt(false);
    }
}

bool Kobal_EnterExitPlayer::TryGetIn(Kobal_EnterExitVehicle* vehicle) {
    if (!IsEnterable(vehicle)) return false;
    // The absolute value makes reversing count too. With a limit of 20, a speed of -25 is refused
    // while exactly 20 is allowed. IsEnterable has already proved that the controller exists.
    if (std::abs(vehicle->CarController()->speed) > Kobal_EnterExitSettings::Get().enterExitSpeedLimit) return false;
    GetIn(vehicle);
    return true;
}

void Kobal_EnterExitPlayer::GetInButton() {
    // Uses the target stored by the last Update instead of aiming again; TryGetIn repeats the
    // entry test because the car may have changed since.
    if (Kobal_EnterExitVehicle* vehicle = targetVehicle.Get()) TryGetIn(vehicle);
}

void Kobal_EnterExitPlayer::GetIn(Kobal_EnterExitVehicle* vehicle) {
    if (!vehicle) return;
    Kobal_EnterExitVehicle* current = inVehicle.Get();
    // Both directions must agree before the call is skipped. A player who starts seated has
    // inVehicle set from data while the driver may not be him yet, and he must still go through
    // the full seating.
    if (current == vehicle && vehicle->driver.Get() == this) return;
    // Never two cars at once: the one he sits in is left first.
    if (current && current != vehicle) Leave();

    // Has to come after Leave, which clears inVehicle and CurrentCar and would wipe the new car.
    inVehicle = vehicle;
    CurrentCar = vehicle->GetGameObject().GetComponentInParent<Torqa_CarController>(true);
    if (Torqa_CarController* car = CurrentCar.Get()) car->playerControl = true;
    ShowPrompt(false);
    // Listeners run once inVehicle, CurrentCar and playerControl are set, so they can read the
    // finished state from either side.
    OnKobalPlayerEnteredAVehicle().Raise(this, vehicle);
    // Two tutorial stages wait for the player to get into a car.
    if (!TutorialManager::TriggerAt(4)) TutorialManager::TriggerAt(11);
    if (Torqa_SceneManager* manager = Torqa_SceneManager::Instance())
        if (Torqa_Camera* cam = manager->activePlayerCamera.Get()) cam->ToggleCamera(true);
    // The car's own map marker is off while the player drives it; Leave switches it on again.
    if (Torqa_CarController* car = CurrentCar.Get())
        if (auto* marker = car->GetGameObject().GetComponentInChildren<MinimapItem>(true)) marker->SetEnabled(false);
    engine::LogInfo("[EnterExit] GetIn -> {}", vehicle->GetGameObject().Name());
}

void Kobal_EnterExitPlayer::GetOut() {
    Kobal_EnterExitVehicle* vehicle = inVehicle.Get();
    if (!vehicle) return;
    // Without a controller there is no speed to compare, so the player may leave at once.
    if (const Torqa_CarController* car = vehicle->CarController();
        car && std::abs(car->speed) > Kobal_EnterExitSettings::Get().enterExitSpeedLimit)
        return;
    Leave();
}

// Shared by GetOut and by GetIn when changing cars. It has no speed test, so a change of car is
// not refused for the speed of the one being left.
void Kobal_EnterExitPlayer::Leave() {
    Kobal_EnterExitVehicle* vehicle = inVehicle.Get();
    if (!vehicle) return;
    // Taken once up front, so every step below works on the same car even if a listener changes
    // CurrentCar.
    Torqa_CarController* car = CurrentCar.Get();
    if (car) {
        car->playerControl = false;
        car->KillEngine();
        engine::LogInfo("GetOutCar");
    }
    // Raised while inVehicle still names the car, so listeners can look it up through the player;
    // the handles are cleared only afterwards.
    OnKobalPlayerExitedFromAVehicle().Raise(this, vehicle);
    // Set after the event, so the car ends without input whatever a listener did to the flag.
    if (car) car->canControl = false;
    inVehicle = nullptr;
    targetVehicle = nullptr;
    if (car)
        if (auto* marker = car->GetGameObject().GetComponentInChildren<MinimapItem>(true)) marker->SetEnabled(true);
    CurrentCar = nullptr;
    ShowPrompt(false);
    if (FloatingTextSpawner* texts = FloatingTextSpawner::Instance()) texts->ActivePanel_CrashedEngine(false, "");
}

void Kobal_EnterExitPlayer::GetOutImmediately() {
    Kobal_EnterExitVehicle* vehicle = inVehicle.Get();
    if (!vehicle) return;
    if (Torqa_CarController* car = CurrentCar.Get()) {
        car->playerControl = false;
        car->KillEngine();
    }
    // As in Leave, listeners are told before inVehicle is cleared.
    OnKobalPlayerExitedFromAVehicle().Raise(this, vehicle);
    inVehicle = nullptr;
    targetVehicle = nullptr;
    ShowPrompt(false);
}

}  // namespace game
