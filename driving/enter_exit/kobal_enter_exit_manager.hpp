#pragma once
// The scene's switch between walking and driving: on the player's entered and
// exited events it seats or frees the player, swaps the on-foot and in-car
// interface, turns the car cameras on or off, starts or stops the engine and
// hands the waypoint overlay the camera in use. Interact (the kit's input)
// toggles getting in and out. One per scene; Instance() finds or makes it.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class GameObject;
}

namespace game {

class Kobal_EnterExitPlayer;
class Kobal_EnterExitVehicle;
class Torqa_Camera;
class Zentrovis;

class Kobal_EnterExitManager final : public engine::Component {
public:
    /// The live manager of the current world, created when there is none; null without a world.
    static Kobal_EnterExitManager* Instance();

    engine::Handle<Zentrovis> Indicator;
    engine::Handle<engine::GameObject> PlayerUI;
    engine::Handle<engine::GameObject> PlayerControllUI;
    engine::Handle<engine::GameObject> PlayerCarUI;
    /// The player's camera object; its camera goes to the overlay on getting out.
    engine::Handle<engine::GameObject> CameraPlayer;
    /// The car camera handed to the overlay on getting in.
    engine::Handle<::game::Torqa_Camera> Torqa_Camera;
    engine::Handle<engine::GameObject> CarControllerUI;

    engine::Handle<Kobal_EnterExitPlayer> activePlayer;
    std::vector<engine::Handle<engine::GameObject>> cachedMainCameras;
    std::vector<engine::Handle<Kobal_EnterExitPlayer>> cachedPlayers;
    std::vector<engine::Handle<Kobal_EnterExitVehicle>> cachedVehicles;

    /// With the active player on foot and a car aimed at, gets in (entry checks and speed
    /// limit apply); otherwise gets out.
    void Interact();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Kobal_EnterExitManager>& t);

private:
    void PlayerSpawned(Kobal_EnterExitPlayer* player);
    void PlayerDestroyed(Kobal_EnterExitPlayer* player);
    void VehicleSpawned(Kobal_EnterExitVehicle* vehicle);
    void VehicleDestroyed(Kobal_EnterExitVehicle* vehicle);
    void Entered(Kobal_EnterExitPlayer* player, Kobal_EnterExitVehicle* vehicle);
    void Exited(Kobal_EnterExitPlayer* player, Kobal_EnterExitVehicle* vehicle);

    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
