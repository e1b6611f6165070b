#pragma once
// Base of the shapes an object has in the physics world. A collider is in the
// world while it is enabled and its object active; it belongs to the nearest
// Rigidbody on its object or above it (several colliders of one body make a
// compound), and stands alone as static scenery without one. Its layer is its
// object's layer, and the object's lossy scale applies to the shape.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class PhysicsSystem;
class Rigidbody;

/// Surface of a collider. The server has one friction: dynamicFriction is used,
/// staticFriction is kept for data only. Bounciness is 0..1.
struct PhysicMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;

    static void Describe(TypeBuilder<PhysicMaterial>& t);
};

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    /// The Rigidbody this collider is part of; null when it stands alone or is not in the world.
    Rigidbody* AttachedRigidbody() const;
    /// World-space box around the collider; a point at the transform while it is not in the world.
    Bounds GetBounds() const;
    /// The point of the collider nearest `point` (the point itself when inside). Exact for
    /// boxes, spheres and capsules; other shapes answer with their bounds.
    glm::vec3 ClosestPoint(glm::vec3 point) const;
    /// None: the server's default surface.
    const std::optional<PhysicMaterial>& Material() const { return _material; }
    void SetMaterial(std::optional<PhysicMaterial> material);
    /// The server collider; none while the collider is not in the world.
    ColliderId Id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<Collider>& t);

protected:
    /// The shape in the object's local frame before scale; nullopt (logged) when it cannot be built.
    /// A moving body cannot hold a triangle mesh.
    virtual std::optional<Shape> MakeShape(bool onMovingBody) const = 0;
    /// Where the shape's centre sits in the object's local space.
    virtual glm::vec3 LocalCenter() const { return glm::vec3(0.0f); }
    /// Closest point in the shape's own frame (origin at its centre, scale applied);
    /// nullopt: use the bounds.
    virtual std::optional<glm::vec3> ClosestPointLocal(glm::vec3 local, glm::vec3 scale) const;
    /// A size field changed: the world's shape is rebuilt.
    void ShapeChanged();

    // The character controller brings its own physics; the shape colliders use these.
    virtual void CreatePhysics(PhysicsSystem& system);
    /// `system` is null when the world's physics is already gone.
    virtual void ReleasePhysics(PhysicsSystem* system);
    /// Once per step before it: follows the transform, the layer and the owning body.
    virtual void SyncPhysics(PhysicsSystem& system);
    /// The step wrote the owning body back to its transform: nothing of ours moved.
    virtual void AcceptTransform();
    bool InWorld() const { return _id.IsValid(); }
    PhysicsSystem* System() const;
    /// Set by the character controller, whose capsule is its own.
    void AdoptId(ColliderId id) { _id = id; }

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    Pose PoseFor(const Rigidbody* owner) const;
    glm::vec3 ShapeScale() const;
    PhysicsMaterial ServerMaterial() const;
    /// Re-creates the server collider on whatever body owns it now.
    void Rehome(PhysicsSystem& system);
    /// The body went and took our server collider with it.
    void ForgetId() { _id = {}; }

    bool _isTrigger = false;
    std::optional<PhysicMaterial> _material;

    ColliderId _id;
    Handle<Rigidbody> _owner;
    std::uint64_t _seenVersion = 0;
    int _layer = 0;
    Pose _pose;
    glm::vec3 _scale{1.0f};
    bool _tracked = false;
};

}  // namespace engine
