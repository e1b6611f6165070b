#pragma once
// The on-foot player's side of getting in and out of cars: every frame it aims
// from the character camera, shows the get-in prompt on a car it may enter and
// enters it on E; GetIn seats the player, GetOut takes him out beside the car.
// The scene's Kobal_EnterExitManager switches interface and cameras on the
// entered and exited events.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"

namespace engine {
class Camera;
class GameObject;
}

namespace game {

class Kobal_EnterExitVehicle;
class Torqa_CarController;

class Kobal_EnterExitPlayer final : public engine::Component {
public:
    /// The character has its own third-person camera; when false the aim starts at the character camera.
    bool isTPSController = false;
    /// Height above the character where the aim starts when no first-person camera is used.
    float rayHeight = 1.0f;
    /// The player may aim at and enter cars.
    bool canControl = true;
    float maxInteractDistance = 3.5f;
    /// Radius of the fallback sphere cast; 0.001 or less switches it off.
    float sphereRadius = 0.2f;
    int interactMask = engine::Physics::AllLayers;
    engine::QueryTriggerInteraction triggerMode = engine::QueryTriggerInteraction::Ignore;
    /// The get-in prompt, shown while a car that may be entered is aimed at.
    engine::Handle<engine::GameObject> GetInCar;
    engine::Handle<Kobal_EnterExitVehicle> targetVehicle;
    bool playerStartsAsInVehicle = false;
    engine::Handle<Kobal_EnterExitVehicle> inVehicle;
    /// Source of the aim; the first camera below the character when unset.
    engine::Handle<engine::Camera> characterCamera;
    engine::Handle<Torqa_CarController> CurrentCar;

    static engine::Event<Kobal_EnterExitPlayer*>& OnKobalPlayerSpawned();
    static engine::Event<Kobal_EnterExitPlayer*>& OnKobalPlayerDestroyed();
    static engine::Event<Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*>& OnKobalPlayerEnteredAVehicle();
    static engine::Event<Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*>& OnKobalPlayerExitedFromAVehicle();

    /// A car the player may enter: it has a controller that is active and enabled and it is not on the tow bed.
    static bool IsEnterable(const Kobal_EnterExitVehicle* vehicle);

    /// Seats the player without the entry checks (the world save seats him this way). Sitting
    /// in another car, he first leaves that one.
    void GetIn(Kobal_EnterExitVehicle* vehicle);
    /// GetIn when the car may be entered and moves no faster than the speed limit.
    bool TryGetIn(Kobal_EnterExitVehicle* vehicle);
    /// For an on-screen control: enters the aimed car.
    void GetInButton();
    /// Takes the player out, unless the car is faster than the speed limit.
    void GetOut();
    /// Takes the player out at any speed, leaving the car's state as it is.
    void GetOutImmediately();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Kobal_EnterExitPlayer>& t);

private:
    Kobal_EnterExitVehicle* Aim() const;
    void ShowPrompt(bool shown);
    void Leave();
    engine::Routine SeatAfterStep();
};

}  // namespace game
