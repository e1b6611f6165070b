#pragma once
// Private to the physics server (only its own sources include this): the slot
// tables behind the ids, the filtering rules that read them, and
// PhysicsWorld::Impl. Impl's parts are defined by area:
//   physics_world.cpp            construction, layers, filtering, stepping
//   physics_world_bodies.cpp     bodies, their Bullet membership, forces
//   physics_world_colliders.cpp  colliders and shapes
//   physics_world_joints.cpp     joints
//   physics_world_queries.cpp    rays, sweeps and overlaps
//   contact_tracker.cpp          the contact event list
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/physics/contact_tracker.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine::physics_detail {

// Which record a btCollisionObject belongs to (its user index; user index 2 is the slot).
inline constexpr int kObjectBody = 1;
inline constexpr int kObjectCollider = 2;

// Box corners are rounded by the margin; keep it small against the box's size.
inline constexpr float kBoxMargin = 0.04f;
inline constexpr float kHullMargin = 0.01f;

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(glm::normalize(p.rotation)), ToBt(p.position)); }
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

inline bool IsIdentity(const Pose& p) {
    return p.position == glm::vec3(0.0f) && std::abs(std::abs(p.rotation.w) - 1.0f) < 1e-7f;
}

inline float ClampDistance(float d) { return std::min(d, kMaxQueryDistance); }

inline bool UsableDirection(glm::vec3 direction, const char* what) {
    float len2 = glm::dot(direction, direction);
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) {
        LogError("physics: {} needs a non-zero direction", what);
        return false;
    }
    return true;
}

inline bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

inline std::uint32_t Bit(int layer) { return 1u << layer; }

template <typename Id>
std::string Describe(Id id) {
    return fmt::format("{}:{}", id.index, id.generation);
}

// Slot storage shared by bodies, colliders and joints: a freed slot bumps its
// generation so old ids stop resolving.
template <typename Rec>
struct Slots {
    std::vector<Rec> items;
    std::vector<std::uint32_t> free;

    std::uint32_t Allocate() {
        if (!free.empty()) {
            std::uint32_t index = free.back();
            free.pop_back();
            items[index].alive = true;
            return index;
        }
        items.emplace_back();
        items.back().generation = 1;
        items.back().alive = true;
        return std::uint32_t(items.size() - 1);
    }
    void Release(std::uint32_t index) {
        Rec& rec = items[index];
        std::uint32_t generation = rec.generation + 1;
        rec = Rec{};
        rec.generation = generation == 0 ? 1 : generation;
        rec.alive = false;
        free.push_back(index);
    }
    template <typename Id>
    Rec* Find(Id id) {
        if (!id.IsValid() || id.index >= items.size()) return nullptr;
        Rec& rec = items[id.index];
        return rec.alive && rec.generation == id.generation ? &rec : nullptr;
    }
    template <typename Id>
    const Rec* Find(Id id) const {
        return const_cast<Slots*>(this)->Find(id);
    }
};

struct BodyRec {
    std::uint32_t generation = 0;
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool useGravity = true;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    glm::bvec3 freezePosition{false};
    glm::bvec3 freezeRotation{false};
    bool continuous = false;
    std::uint64_t userData = 0;

    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;  // only when the solid colliders need one
    std::vector<std::uint32_t> colliders;       // attached, in creation order
    std::vector<std::uint32_t> children;        // solid colliders in the rigid body's shape (compound child order)
    bool inWorld = false;
    bool hasOwnObjects = false;  // triggers (or a static body's colliders) that follow the body
    std::optional<btTransform> pendingMove;
    btVector3 stepLinearVelocity{0, 0, 0};
    btVector3 stepAngularVelocity{0, 0, 0};
    std::uint32_t solidGroup = 0;
    std::uint32_t solidMask = 0;
};

struct ColliderRec {
    std::uint32_t generation = 0;
    bool alive = false;
    std::int64_t body = -1;  // slot of the owning body
    Shape desc;
    glm::vec3 scale{1.0f};
    Pose pose;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    std::uint64_t userData = 0;
    PhysicsMaterial material;

    // Declared before the shape so a triangle mesh goes before the arrays it reads.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own world object: no body, trigger, or static body
    bool objectInWorld = false;
};

struct JointRec {
    std::uint32_t generation = 0;
    bool alive = false;
    std::unique_ptr<btTypedConstraint> constraint;
    std::int64_t bodyA = -1;
    std::int64_t bodyB = -1;
};

// What a query lets through.
struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    bool hitTriggers = true;
    std::int64_t ignoreBody = -1;
};

// How a Bullet object filters: its layers, whether it is a trigger, how it moves.
struct Category {
    std::uint32_t group = 0, mask = 0;
    bool trigger = false;
    BodyType motion = BodyType::Static;
    std::int64_t body = -1;
};

// The slot tables and the rules read from them. The contact tracker and the
// queries only read through this; Impl's parts write it.
struct PhysicsRecords {
    Slots<BodyRec> bodies;
    Slots<ColliderRec> colliders;
    Slots<JointRec> joints;
    std::array<std::uint32_t, kLayerCount> layerMasks{};

    // ---- ids ----------------------------------------------------------------
    BodyId BodyIdOf(std::int64_t slot) const {
        if (slot < 0) return {};
        return {std::uint32_t(slot), bodies.items[std::size_t(slot)].generation};
    }
    ColliderId ColliderIdOf(std::uint32_t slot) const { return {slot, colliders.items[slot].generation}; }

    BodyRec* GetBody(BodyId id, const char* what);
    const BodyRec* GetBody(BodyId id, const char* what) const {
        return const_cast<PhysicsRecords*>(this)->GetBody(id, what);
    }
    ColliderRec* GetCollider(ColliderId id, const char* what);
    const ColliderRec* GetCollider(ColliderId id, const char* what) const {
        return const_cast<PhysicsRecords*>(this)->GetCollider(id, what);
    }

    BodyType MotionOf(const ColliderRec& c) const {
        return c.body < 0 ? BodyType::Static : bodies.items[std::size_t(c.body)].type;
    }
    btTransform BodyTransform(const BodyRec& b) const { return b.rigid->getWorldTransform(); }
    btTransform ColliderTransform(const ColliderRec& c) const {
        if (c.body < 0) return ToBt(c.pose);
        return BodyTransform(bodies.items[std::size_t(c.body)]) * ToBt(c.pose);
    }

    // ---- filtering ----------------------------------------------------------
    Category CategoryOf(const btCollisionObject& o) const;
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;
    // Whether a touching pair is reported (beyond the broadphase rules, per collider).
    bool ReportPair(const ColliderRec& a, const ColliderRec& b, bool trigger) const;
    // The collider a Bullet object (and compound child / part index) stands for.
    std::optional<std::uint32_t> ColliderAt(const btCollisionObject& o, int child) const;
    bool ObjectMayPass(const btCollisionObject& o, const QueryFilter& f) const;
    bool ColliderPasses(std::uint32_t slot, const QueryFilter& f) const;
    PhysicsHit MakeHit(std::uint32_t slot, const btVector3& point, const btVector3& normal, float distance) const;
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl : physics_detail::PhysicsRecords {
    using BodyRec = physics_detail::BodyRec;
    using ColliderRec = physics_detail::ColliderRec;
    using QueryFilter = physics_detail::QueryFilter;

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    *static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    btEmptyShape emptyShape;

    std::array<std::string, kLayerCount> layerNames;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    physics_detail::ContactTracker contacts;
    mutable std::vector<std::pair<const btDbvtNode*, float>> rayStack;  // scratch

    Impl();
    ~Impl();

    // ---- bodies (physics_world_bodies.cpp) -----------------------------------
    void ApplyMotionType(BodyRec& b);
    // Re-derives everything Bullet holds for a body from its records: which
    // colliders are children of its shape, which are own objects, its filter,
    // mass and flags. Removing and re-adding also renews its broadphase pairs.
    void RebuildBody(std::uint32_t slot);
    // Triggers and static-body colliders ride along with their body.
    void SyncOwnObjects(const BodyRec& b);
    // Takes the body out of the world and off its shape, before a collider's shape is freed.
    void DetachBodyShape(BodyRec& b);
    btMatrix3x3 WorldInertia(const btRigidBody& rb) const;
    void ApplyForce(BodyRec& b, const btVector3& f, ForceMode mode);
    float DistanceToSurface(const BodyRec& b, const btVector3& point) const;
    bool Explode(BodyRec& b, float force, const btVector3& centre, float radius, float upwards, ForceMode mode);

    // ---- colliders and shapes (physics_world_colliders.cpp) ------------------
    bool BuildShape(ColliderRec& c, const glm::vec3& rawScale);
    void RemoveObject(ColliderRec& c);
    // Puts a collider into the world as its own object (no body, trigger, or part of a static body).
    void AddOwnObject(std::uint32_t slot);
    void RefreshCollider(std::uint32_t slot);
    void DestroyColliderSlot(std::uint32_t slot, bool rebuildBody);

    // ---- joints (physics_world_joints.cpp) ----------------------------------
    using MakeConstraint = std::unique_ptr<btTypedConstraint> (*)(btRigidBody&, btRigidBody&, const btTransform&,
                                                                  const btTransform&);
    JointId CreateJoint(BodyId body, BodyId connected, glm::vec3 anchor, const char* what, MakeConstraint make);
    void DestroyJointSlot(std::uint32_t slot);

    // ---- queries (physics_world_queries.cpp) --------------------------------
    // Nearest hit (all = false) or every collider's nearest hit, unsorted.
    void CastRay(const btVector3& from, const btVector3& dir, float length, const QueryFilter& filter, bool all,
                 std::vector<PhysicsHit>& out) const;
};

}  // namespace engine
