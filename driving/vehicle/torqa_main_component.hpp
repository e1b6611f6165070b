#pragma once
// Base of the vehicle package's components on a car: how each finds the car's
// controller (on its object or above) and the car's axle manager.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"

namespace game {

class Torqa_Axles;
class Torqa_CarController;

class Torqa_MainComponent : public engine::Component {
public:
    /// The controller on this object or its parents; null when there is none.
    Torqa_CarController* CarController() const;
    /// The car's axle manager, found among the car's children (inactive ones too) on first
    /// use and kept; null while the car has none.
    Torqa_Axles* AxleManager();

private:
    engine::Handle<Torqa_Axles> _axleManager;
};

}  // namespace game
