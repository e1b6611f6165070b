#pragma once
// The world's physics: one PhysicsWorld kept in step with the objects that
// carry Rigidbody, Collider, CharacterController and joint components. Once per
// fixed step (after the FixedUpdate callbacks) it pushes transforms moved by
// code into the world, steps it, writes moving bodies back to their
// transforms and hands the contact changes to the components of both objects.
// The rules are written down in engine/physics/README.md.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/world_system.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

class Collider;
class Component;
class GameObject;
class Joint;
class Rigidbody;
class World;

class PhysicsSystem final : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The world's physics, added the first time anyone asks.
    static PhysicsSystem& Of(World& world);
    /// Null when the world has none yet (never adds one).
    static PhysicsSystem* Find(const World& world);

    PhysicsWorld& Server() { return *_server; }
    const PhysicsWorld& Server() const { return *_server; }

    /// Whether queries asked with QueryTriggerInteraction::UseGlobal report triggers (default true).
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    /// When set, every query first pushes moved transforms (SyncTransforms). Default off:
    /// a transform moved by code is seen by queries after the next step.
    bool AutoSyncTransforms() const { return _autoSyncTransforms; }
    void SetAutoSyncTransforms(bool sync) { _autoSyncTransforms = sync; }
    /// Pushes transforms moved since the last step, layer changes and joints into the world now.
    void SyncTransforms();

    /// The collider component behind a server collider's userData; null when none or gone.
    Collider* ColliderOf(std::uint64_t userData) const;
    /// Collider component of a query hit (null for a server collider no component made).
    Collider* ColliderOf(ColliderId id) const;

    void BeginFrame(World& world) override;
    void PhysicsStep(World& world, float dt) override;
    void EndFrame(World& world) override;
    void Shutdown(World& world) override;

    // ---- for the components -------------------------------------------------
    void Track(Collider& collider);
    /// The collider is being destroyed: the other side of each of its contacts gets its exit now.
    void ColliderDestroyed(Collider& collider);
    void Track(Rigidbody& body);
    void Track(Joint& joint);
    /// Nearest Rigidbody on the collider's object or above it that has a body in the world.
    Rigidbody* OwnerBodyOf(const Collider& collider) const;
    /// Re-makes the colliders at or below `root` whose owning body has changed.
    void RehomeColliders(GameObject& root);
    /// Bodies touching this collider (or any collider of this body) wake up: what held them
    /// moved or went away.
    void WakeTouching(const Collider& collider);
    void WakeTouching(const Rigidbody& body);
    /// Length of the last step (joints turn break forces into impulses with it).
    float LastStepSeconds() const { return _lastDt; }

private:
    struct PairKey {
        std::uint64_t a = 0, b = 0;  // collider instance ids, a < b
        bool trigger = false;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairState {
        Handle<Collider> a, b;
        bool enteredA = false, enteredB = false;
        glm::vec3 relativeVelocity{0.0f};  // a's contact point minus b's, last seen
        bool seen = false;
    };
    enum class Phase { Enter, Stay, Exit };
    struct Notice {
        PairKey key;
        Phase phase = Phase::Enter;
        Handle<Collider> a, b;
        bool enteredA = false, enteredB = false;  // exits only
        std::vector<ContactPoint> points;
        glm::vec3 impulse{0.0f};
        glm::vec3 relativeVelocity{0.0f};
    };

    void SyncBodies();
    void SyncColliders();
    void SyncJoints();
    void WriteBack();
    void CheckJoints();
    void DeliverContacts();
    void Deliver(const Notice& notice);
    /// Calls one side: `self` is that side's collider, `other` the other side's.
    void Call(const Notice& notice, bool sideA, Collider& self, Collider& other);
    static bool Live(const Collider& c);
    static std::vector<Handle<Component>> Receivers(const Collider& self);
    template <typename T>
    static void Prune(std::vector<Handle<T>>& list);

    std::unique_ptr<PhysicsWorld> _server;
    bool _queriesHitTriggers = true;
    bool _autoSyncTransforms = false;
    // True from the first hook of a frame to its end: destroys outside a frame are the
    // world shutting down, and nobody hears about them.
    bool _inFrame = false;
    float _lastDt = 0.02f;

    std::unordered_map<std::uint64_t, Handle<Collider>> _colliderById;
    std::vector<Handle<Collider>> _colliders;
    std::vector<Handle<Rigidbody>> _bodies;
    std::vector<Handle<Joint>> _joints;
    std::map<PairKey, PairState> _pairs;
};

}  // namespace engine
