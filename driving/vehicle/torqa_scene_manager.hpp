#pragma once
// The package's scene manager: which car the player drives (the active player
// vehicle) and the package camera that follows it. One per scene; Instance()
// finds it.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Torqa_Camera;
class Torqa_CarController;

class Torqa_SceneManager final : public engine::Component {
public:
    /// The live manager of the current world; null when there is none.
    static Torqa_SceneManager* Instance();

    engine::Handle<Torqa_CarController> activePlayerVehicle;
    /// The package camera; when unset, the first Torqa_Camera of the scene once the manager wakes.
    engine::Handle<Torqa_Camera> activePlayerCamera;

    /// The car becomes the active player vehicle and the camera's target.
    void RegisterPlayer(Torqa_CarController* car);
    /// As above, then the car's canControl is set and its engine set through SetEngine (a start
    /// is gated).
    void RegisterPlayer(Torqa_CarController* car, bool isControllable, bool engineState);
    /// Null clears the active player vehicle.
    void SetActivePlayerVehicle(Torqa_CarController* car);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Torqa_SceneManager>& t);
};

}  // namespace game
