#pragma once
#include <glm/glm.hpp>

#include "engine/core/handle.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// What a query hit. The handles read as none once their targets are gone.
struct RaycastHit {
    glm::vec3 point{0.0f};
    /// Surface normal at the point, unit length.
    glm::vec3 normal{0.0f};
    /// From the query's origin (for a sphere cast: how far the centre travelled).
    float distance = 0.0f;
    Handle<Collider> collider;
    /// The collider's body; none for a collider standing alone.
    Handle<Rigidbody> rigidbody;
    /// The Rigidbody's transform when there is one, else the collider's (the classic
    /// meaning; the collider's own object is collider->GetGameObject()).
    Handle<Transform> transform;
    Handle<GameObject> gameObject;
    ColliderId colliderId;
};

}  // namespace engine
