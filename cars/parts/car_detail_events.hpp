#pragma once
// The game-wide news that a car part was fitted or removed (the wheel
// colliders of a drivable car follow it). It names the car whose part
// changed: every car of one model shares the part ids, so a listener acts
// only on news of its own car.
#include <string>

#include "engine/event/event.hpp"

namespace game {

class CarSelector;

class CarDetailEvents {
public:
    /// (the car's root, part id, fitted). Emptied between tests and engine runs.
    static engine::Event<const CarSelector&, const std::string&, bool>& OnDetailActiveChanged();
    /// Raises OnDetailActiveChanged when anyone listens.
    static void RaiseDetailActiveChanged(const CarSelector& car, const std::string& detailId, bool active);
};

}  // namespace game
