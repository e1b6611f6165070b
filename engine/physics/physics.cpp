/*
 * Answers scene queries and exposes physics settings as static calls over a world's physics
 * system. The overloads without a world look up the current one, log an error if there is none and
 * return a fallback; otherwise they pass on to the overload or system that does the work. Queries
 * go through Ready, which may first push moved transforms to the server, and then turn the
 * server's results back into components. The settings calls skip that sync and act directly on the
 * system or its server.
 */
#include "engine/physics/physics.hpp"

#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_system.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

// The argument serves only the error text; callers must still handle the null that follows it.
World* Current(const char* what) {
    World* world = World::Current();
    if (!world) LogError("Physics.{} needs a world", what);
    return world;
}

// Queries see what the last step left, or everything now with auto sync on.
PhysicsSystem& Ready(World& world) {
    PhysicsSystem& system = PhysicsSystem::Of(world);
    if (system.AutoSyncTransforms()) system.SyncTransforms();
    return system;
}

// An explicit Ignore or Collide overrides the world's setting, which decides only for UseGlobal.
TriggerInteraction Triggers(const PhysicsSystem& system, QueryTriggerInteraction q) {
    switch (q) {
        case QueryTriggerInteraction::Ignore: return TriggerInteraction::Ignore;
        case QueryTriggerInteraction::Collide: return TriggerInteraction::Collide;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return system.QueriesHitTriggers() ? TriggerInteraction::Collide : TriggerInteraction::Ignore;
}

// The conversion keeps the bit pattern, so -1 becomes 0xFFFFFFFF and selects all layers.
std::uint32_t Mask(int layerMask) { return static_cast<std::uint32_t>(layerMask); }

// Point, normal, distance and collider id are filled from the server's hit in any case. The
// component fields keep their defaults when the user data no longer leads to a collider.
RaycastHit MakeHit(const PhysicsSystem& system, const PhysicsHit& h) {
    RaycastHit hit;
    hit.point = h.point;
    hit.normal = h.normal;
    hit.distance = h.distance;
    hit.colliderId = h.collider;
    if (Collider* c = system.ColliderOf(h.userData)) {
        hit.collider = c;
        Rigidbody* rb = c->AttachedRigidbody();
        hit.rigidbody = rb;
        // The body's object is preferred: a hit on a wheel collider under a car's Rigidbody
        // reports the car as transform and gameObject, while the collider field still names the
        // wheel.
        GameObject& go = rb ? rb->GetGameObject() : c->GetGameObject();
        hit.transform = &go.GetTransform();
        hit.gameObject = &go;
    }
    return hit;
}

// Ids that have no component are left out, so the result can be shorter than the list passed in.
std::vector<Collider*> Colliders(const PhysicsSystem& system, const std::vector<ColliderId>& ids) {
    std::vector<Collider*> out;
    out.reserve(ids.size());
    for (ColliderId id : ids)
        if (Collider* c = system.ColliderOf(id)) out.push_back(c);
    return out;
}

}  // namespace

// ---- rays -----------------------------------------------------------------------------

bool Physics::Raycast(World& world, glm::vec3 origin, glm::vec3 direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QTI triggers) {
    // Ready must come before the query, as it may sync the transforms the server is about to test.
    PhysicsSystem& system = Ready(world);
    auto hit = system.Server().Raycast(origin, direction, maxDistance, Mask(layerMask), Triggers(system, triggers));
    // A miss returns before hitInfo is written, so the caller's old contents stay in it.
    if (!hit) return false;
    hitInfo = MakeHit(system, *hit);
    return true;
}

bool Physics::Raycast(World& world, const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QTI triggers) {
    return Raycast(world, ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hitInfo, float maxDistance, int layerMask,
                      QTI triggers) {
    World* world = Current("Raycast");
    // Without a world the result is false, the same as a miss; only the logged error tells them
    // apart.
    return world && Raycast(*world, origin, direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask, QTI triggers) {
    // The hit is still built in full and then thrown away, so this form costs no less than the one
    // that returns it.
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, int layerMask, QTI triggers) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            int layerMask, QTI triggers) {
    // Hits keep the order in which the server returns them; no sorting is done here.
    PhysicsSystem& system = Ready(world);
    std::vector<RaycastHit> out;
    for (const PhysicsHit& h :
         system.Server().RaycastAll(origin, direction, maxDistance, Mask(layerMask), Triggers(system, triggers)))
        out.push_back(MakeHit(system, h));
    return out;
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, int layerMask,
                                            QTI triggers) {
    World* world = Current("RaycastAll");
    // No world gives an empty list, which looks the same as hitting nothing.
    return world ? RaycastAll(*world, origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, QTI triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hitInfo, int layerMask, QTI triggers) {
    float length = glm::length(end - start);
    // Rejects a zero-length line, which has no direction, and through the negated test a NaN
    // length as well.
    if (!(length > 0.0f)) return false;
    // The direction goes over unnormalized with the length beside it: from the origin to (0, 0, 5)
    // passes (0, 0, 5) and a maxDistance of 5.
    return Raycast(start, end - start, hitInfo, length, layerMask, triggers);
}

bool Physics::Linecast(glm::vec3 start, glm::vec3 end, int layerMask, QTI triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

// ---- sphere casts and overlaps -----------------------------------------------------------

bool Physics::SphereCast(World& world, glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hitInfo,
                         float maxDistance, int layerMask, QTI triggers) {
    // Follows the same path as Raycast, with a radius added; here too hitInfo is written only on a
    // hit.
    PhysicsSystem& system = Ready(world);
    auto hit = system.Server().SphereCast(origin, radius, direction, maxDistance, Mask(layerMask),
                                          Triggers(system, triggers));
    if (!hit) return false;
    hitInfo = MakeHit(system, *hit);
    return true;
}

bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hitInfo, float maxDistance,
                         int layerMask, QTI triggers) {
    World* world = Current("SphereCast");
    // The null test must come first, since the right-hand side dereferences the world.
    return world && SphereCast(*world, origin, radius, direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance, int layerMask,
                         QTI triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, int layerMask, QTI triggers) {
    RaycastHit ignored;
    return SphereCast(ray, radius, ignored, maxDistance, layerMask, triggers);
}

// Returns plain pointers, which do not turn null when a collider is destroyed, so they should not
// be kept across frames. They carry no point or normal.
std::vector<Collider*> Physics::OverlapSphere(World& world, glm::vec3 position, float radius, int layerMask,
                                              QTI triggers) {
    PhysicsSystem& system = Ready(world);
    return Colliders(system,
                     system.Server().OverlapSphere(position, radius, Mask(layerMask), Triggers(system, triggers)));
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 position, float radius, int layerMask, QTI triggers) {
    World* world = Current("OverlapSphere");
    return world ? OverlapSphere(*world, position, radius, layerMask, triggers) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapBox(World& world, glm::vec3 center, glm::vec3 halfExtents,
                                           glm::quat orientation, int layerMask, QTI triggers) {
    // The sync happens before the server call and the ids are resolved after it, against the same
    // system.
    PhysicsSystem& system = Ready(world);
    return Colliders(system, system.Server().OverlapBox(center, halfExtents, orientation, Mask(layerMask),
                                                        Triggers(system, triggers)));
}

std::vector<Collider*> Physics::OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                                           int layerMask, QTI triggers) {
    World* world = Current("OverlapBox");
    return world ? OverlapBox(*world, center, halfExtents, orientation, layerMask, triggers)
                 : std::vector<Collider*>{};
}

bool Physics::CheckSphere(World& world, glm::vec3 position, float radius, int layerMask, QTI triggers) {
    // Gathers the full overlap list just to see whether it is empty, so it costs as much as
    // OverlapSphere. An overlap whose id has no component does not count.
    return !OverlapSphere(world, position, radius, layerMask, triggers).empty();
}

bool Physics::CheckSphere(glm::vec3 position, float radius, int layerMask, QTI triggers) {
    World* world = Current("CheckSphere");
    return world && CheckSphere(*world, position, radius, layerMask, triggers);
}

// ---- settings -----------------------------------------------------------------------------

glm::vec3 Physics::Gravity(World& world) { return PhysicsSystem::Of(world).Server().Gravity(); }

void Physics::SetGravity(World& world, glm::vec3 gravity) { PhysicsSystem::Of(world).Server().SetGravity(gravity); }

glm::vec3 Physics::Gravity() {
    World* world = Current("gravity");
    // Without a world the getter logs the error and still gives a usable downward default.
    return world ? Gravity(*world) : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(glm::vec3 gravity) {
    // Without a world the value is dropped, not remembered for a world made later.
    if (World* world = Current("gravity")) SetGravity(*world, gravity);
}

bool Physics::QueriesHitTriggers() {
    World* world = Current("queriesHitTriggers");
    // No world reads as true, and the right-hand side is then not evaluated.
    return !world || PhysicsSystem::Of(*world).QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (World* world = Current("queriesHitTriggers")) PhysicsSystem::Of(*world).SetQueriesHitTriggers(hit);
}

bool Physics::AutoSyncTransforms() {
    World* world = Current("autoSyncTransforms");
    // No world reads as false here, the opposite of QueriesHitTriggers.
    return world && PhysicsSystem::Of(*world).AutoSyncTransforms();
}

void Physics::SetAutoSyncTransforms(bool sync) {
    if (World* world = Current("autoSyncTransforms")) PhysicsSystem::Of(*world).SetAutoSyncTransforms(sync);
}

// Syncs whatever the auto sync setting is. With that setting off, call this after moving objects
// and before a query that must see them in their new places.
void Physics::SyncTransforms(World& world) { PhysicsSystem::Of(world).SyncTransforms(); }

void Physics::SyncTransforms() {
    if (World* world = Current("SyncTransforms")) SyncTransforms(*world);
}

void Physics::IgnoreLayerCollision(World& world, int layer1, int layer2, bool ignore) {
    // The server stores whether layers collide, not whether they are ignored, so the flag is
    // inverted: ignore = true sets collide to false.
    PhysicsSystem::Of(world).Server().SetLayersCollide(layer1, layer2, !ignore);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (World* world = Current("IgnoreLayerCollision")) IgnoreLayerCollision(*world, layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    World* world = Current("GetIgnoreLayerCollision");
    // Inverts the server's answer to match IgnoreLayerCollision. Without a world no pair is
    // reported as ignored.
    return world && !PhysicsSystem::Of(*world).Server().LayersCollide(layer1, layer2);
}

}  // namespace engine
