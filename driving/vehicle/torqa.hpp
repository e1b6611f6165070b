#pragma once
// The vehicle package's static entry points.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

class Torqa_CarController;

class Torqa {
public:
    /// True starts the car through its guard (on the car or above it), then StartEngine;
    /// false stops it.
    static void SetEngine(Torqa_CarController* vehicle, bool engineState);
    /// A copy of the car template, active, with canControl as asked, registered as the
    /// player's vehicle when asked, its engine started through the guard or stopped.
    /// Null (logged) without a template.
    static Torqa_CarController* SpawnTorqa(const Torqa_CarController* vehiclePrefab, glm::vec3 position,
                                           glm::quat rotation, bool registerAsPlayerVehicle, bool isControllable,
                                           bool isEngineRunning);
};

}  // namespace game
