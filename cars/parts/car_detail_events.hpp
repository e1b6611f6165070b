#pragma once
// The game-wide news that a car part was fitted or removed (the wheel
// colliders of a drivable car follow it).
#include <string>

#include "engine/event/event.hpp"

namespace game {

class CarDetailEvents {
public:
    /// (part id, fitted). Emptied between tests and engine runs.
    static engine::Event<const std::string&, bool>& OnDetailActiveChanged();
    static void RaiseDetailActiveChanged(const std::string& detailId, bool active);
};

}  // namespace game
