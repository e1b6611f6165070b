#pragma once
// The classic static physics API over the world's PhysicsSystem. Each call works
// on World::Current() (logged error and no result without one); the overloads
// taking a World& work on that world. Collider pointers returned by the overlap
// queries are valid only within the calling function: keep Handle<Collider>
// beyond it.
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/ray.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/raycast_hit.hpp"

namespace engine {

class Collider;
class World;

/// UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    using QTI = QueryTriggerInteraction;

    /// Nearest hit along the ray. Directions need not be unit length; a collider the ray
    /// starts inside is not hit; distances beyond 10 km are clamped.
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool Raycast(World& world, glm::vec3 origin, glm::vec3 direction, RaycastHit& hitInfo,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QTI triggers = QTI::UseGlobal);
    static bool Raycast(World& world, const Ray& ray, RaycastHit& hitInfo, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);

    /// Every collider on the ray once (its nearest point), nearest first.
    static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(World& world, glm::vec3 origin, glm::vec3 direction,
                                              float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                              QTI triggers = QTI::UseGlobal);

    /// A ray from start to end.
    static bool Linecast(glm::vec3 start, glm::vec3 end, int layerMask = DefaultRaycastLayers,
                         QTI triggers = QTI::UseGlobal);
    static bool Linecast(glm::vec3 start, glm::vec3 end, RaycastHit& hitInfo, int layerMask = DefaultRaycastLayers,
                         QTI triggers = QTI::UseGlobal);

    /// Nearest collider a moving sphere touches; hit distance is how far its centre travelled.
    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hitInfo,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QTI triggers = QTI::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                           int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance = kInfinity,
                           int layerMask = DefaultRaycastLayers, QTI triggers = QTI::UseGlobal);
    static bool SphereCast(World& world, glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hitInfo,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QTI triggers = QTI::UseGlobal);

    /// Every collider touching the sphere, once each (valid within the calling function).
    static std::vector<Collider*> OverlapSphere(glm::vec3 position, float radius, int layerMask = AllLayers,
                                                QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapSphere(World& world, glm::vec3 position, float radius,
                                                int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                             glm::quat orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    static std::vector<Collider*> OverlapBox(World& world, glm::vec3 center, glm::vec3 halfExtents,
                                             glm::quat orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = AllLayers, QTI triggers = QTI::UseGlobal);
    /// Whether any collider touches the sphere.
    static bool CheckSphere(glm::vec3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);
    static bool CheckSphere(World& world, glm::vec3 position, float radius, int layerMask = DefaultRaycastLayers,
                            QTI triggers = QTI::UseGlobal);

    /// m/s²; (0, -9.81, 0) to begin with.
    static glm::vec3 Gravity();
    static void SetGravity(glm::vec3 gravity);
    static glm::vec3 Gravity(World& world);
    static void SetGravity(World& world, glm::vec3 gravity);
    /// Whether UseGlobal queries report triggers; true to begin with (per world).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Off to begin with: transforms moved by code reach queries at the next step or SyncTransforms.
    static bool AutoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    /// Pushes transforms moved by code into the physics world now.
    static void SyncTransforms();
    static void SyncTransforms(World& world);

    /// Colliders of layers a and b stop (or start again) touching each other. Queries are
    /// not affected (they use their mask).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static void IgnoreLayerCollision(World& world, int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
