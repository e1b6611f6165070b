/*
 * Finds the car's controller by searching upwards, then its axle manager by searching down from
 * the controller's object.
 */
#include "driving/vehicle/torqa_main_component.hpp"

#include "driving/vehicle/torqa_axles.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/game_object.hpp"

namespace game {

Torqa_CarController* Torqa_MainComponent::CarController() const {
    return GetGameObject().GetComponentInParent<Torqa_CarController>(true);
}

Torqa_Axles* Torqa_MainComponent::AxleManager() {
    if (Torqa_Axles* kept = _axleManager.Get()) return kept;
    const Torqa_CarController* car = CarController();
    // Starting at the controller lets a component on one child find axles on another; without a
    // controller, only its own object's subtree is searched.
    const engine::GameObject& root = car ? car->GetGameObject() : GetGameObject();
    _axleManager = root.GetComponentInChildren<Torqa_Axles>(true);
    return _axleManager.Get();
}

}  // namespace game
