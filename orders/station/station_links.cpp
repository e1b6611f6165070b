/*
 * Finds the lift set and single lifts for the station and the lift zone. HoveredLift casts a ray
 * from the screen centre, and LiftOf climbs from the object hit to the lift it belongs to; a step
 * that finds nothing gives null.
 */
#include "orders/station/station_links.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"

namespace game {

IStationLiftSet* LiftSetOn(engine::World& world, engine::GameObject* holder) {
    // The station's template cannot name the garage's lift set, so it finds the one there is.
    if (!holder) return world.FindObjectOfType<IStationLiftSet>(true);
    return holder->GetComponent<IStationLiftSet>();
}

IStationLift* LiftOf(const engine::GameObject* hit) {
    if (!hit) return nullptr;
    return hit->GetComponentInParent<IStationLift>(true);
}

IStationLift* HoveredLift(engine::World& world, float maxDistance) {
    engine::Camera* cam = engine::Camera::Main(world);
    if (!cam) return nullptr;
    const int layer = engine::LayerMask::NameToLayer(world, "ElevatorLayer");
    // An unknown layer must stop here, since shifting by a negative number below is undefined.
    if (layer < 0) return nullptr;
    engine::RaycastHit hit;
    // The mask has one bit set, for example 1 << 9 = 512 for layer 9, so objects on other layers
    // do not block the ray.
    if (!engine::Physics::Raycast(world, cam->ViewportPointToRay({0.5f, 0.5f}), hit, maxDistance, 1 << layer))
        return nullptr;
    engine::Collider* col = hit.collider.Get();
    return col ? LiftOf(&col->GetGameObject()) : nullptr;
}

}  // namespace game
