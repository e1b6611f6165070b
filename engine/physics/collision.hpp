#pragma once
// One side's view of a contact between two solid colliders, handed to
// OnCollisionEnter/Stay/Exit. Everything in it is a copy or a handle, so it may
// be kept: the handles read as none once their targets are gone.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    /// The other side's collider.
    Handle<Collider> collider;
    /// The other side's body; none for a collider standing alone.
    Handle<Rigidbody> rigidbody;
    /// The other side's Rigidbody object when it has one, else its collider's object
    /// (the classic meaning; the collider's own object is collider->GetGameObject()).
    Handle<GameObject> gameObject;
    Handle<Transform> transform;
    /// Where the two touch this step; normals point from the other side towards this
    /// one; separation is negative when they overlap. Empty on exit.
    std::vector<ContactPoint> contacts;
    /// N·s this side received from the other during the step.
    glm::vec3 impulse{0.0f};
    /// The other side's velocity minus this side's at the contact, as the step began
    /// (on exit: as last seen).
    glm::vec3 relativeVelocity{0.0f};

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    /// Out of range: an error and a zero contact.
    const ContactPoint& GetContact(int index) const;
};

}  // namespace engine
