/*
 * Counts impacts of at least impactThreshold as dents, an impulse equal to it included, until
 * Update sees repairNow, clears it and zeroes the count.
 */
#include "driving/vehicle/torqa_damage.hpp"

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collision.hpp"

namespace game {

void Torqa_Damage::OnImpact(const engine::Collision& collision) {
    if (glm::length(collision.impulse) >= impactThreshold) ++_dents;
}

void Torqa_Damage::Update() {
    if (!repairNow) return;
    repairNow = false;
    _dents = 0;
    engine::LogInfo("Torqa_Damage: body repaired on {}", GetGameObject().Name());
}

}  // namespace game
