#pragma once
// Marks a drivable car the player can get into. It knows the car's controller,
// the camera that shows the car, who drives it and where a leaving driver is
// put ("Get Out Pos"). An empty car takes no input; F gets the driver out.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class GameObject;
class Transform;
}

namespace game {

class Kobal_EnterExitPlayer;
class Torqa_CarController;

class Kobal_EnterExitVehicle final : public engine::Component {
public:
    static constexpr const char* kGetOutPosName = "Get Out Pos";

    /// The camera object that shows this car; the scene's package camera when unset.
    engine::Handle<engine::GameObject> correspondingCamera;
    engine::Handle<Kobal_EnterExitPlayer> driver;
    engine::Handle<engine::Transform> getOutPosition;

    static engine::Event<Kobal_EnterExitVehicle*>& OnKobalVehicleSpawned();
    static engine::Event<Kobal_EnterExitVehicle*>& OnKobalVehicleDestroyed();

    /// The controller on this object or above it, found on first use and kept.
    Torqa_CarController* CarController() const;
    /// Takes the driver out (speed limit applies); nothing without one.
    void GetOut();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<Kobal_EnterExitVehicle>& t);

private:
    mutable engine::Handle<Torqa_CarController> _car;
};

}  // namespace game
