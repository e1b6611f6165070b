/*
 * Switches a target's outline off and finds the target a ray meets: only the first collider
 * counts, so one without an ITarget hides a target behind it and yields null.
 */
#include "frame/interface/i_target.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"

namespace game {

void ITarget::SwitchOutlineOff() {
    if (engine::Outline* outline = meOutline.Get()) outline->SetEnabled(false);
}

ITarget* ITarget::HitBy(engine::World& world, const engine::Ray& ray, float maxDistance) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(world, ray, hit, maxDistance)) return nullptr;
    engine::Collider* collider = hit.collider.Get();
    return collider ? collider->GetGameObject().GetComponent<ITarget>() : nullptr;
}

}  // namespace game
