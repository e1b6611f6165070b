#pragma once
// The vehicle package's static events.
#include "engine/event/event.hpp"

namespace engine {
struct Collision;
}

namespace game {

class Torqa_CarController;

class Torqa_Events {
public:
    /// Every collision (its first contact) of any car: the car's controller and the
    /// collision as the car saw it (impulse in N·s, relative velocity in m/s).
    static engine::Event<Torqa_CarController*, const engine::Collision&>& OnTorqaCollision();
};

}  // namespace game
