#include "engine/physics/physics_world.hpp"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/base/log.hpp"

namespace engine {

namespace {

// Which record a btCollisionObject belongs to (its user index; user index 2 is the slot).
constexpr int kObjectBody = 1;
constexpr int kObjectCollider = 2;

// Box corners are rounded by the margin; keep it small against the box's size.
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.01f;

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform ToBt(const Pose& p) { return btTransform(ToBt(glm::normalize(p.rotation)), ToBt(p.position)); }
Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

bool IsIdentity(const Pose& p) {
    return p.position == glm::vec3(0.0f) && std::abs(std::abs(p.rotation.w) - 1.0f) < 1e-7f;
}

float ClampDistance(float d) { return std::min(d, kMaxQueryDistance); }

bool UsableDirection(glm::vec3 direction, const char* what) {
    float len2 = glm::dot(direction, direction);
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) {
        LogError("physics: {} needs a non-zero direction", what);
        return false;
    }
    return true;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

std::uint32_t Bit(int layer) { return 1u << layer; }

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

}  // namespace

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

struct PhysicsWorld::Impl {
    struct QueryFilter {
        std::uint32_t mask = kAllLayers;
        bool hitTriggers = true;
        std::int64_t ignoreBody = -1;
    };

    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->ShouldPair(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    *static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    // A pair as the event builder keys it: triggers sort before collisions.
    struct PairState {
        bool trigger = false;
        ColliderId a, b;
        BodyId bodyA, bodyB;
        std::uint64_t userDataA = 0, userDataB = 0;
        auto Key() const { return std::make_tuple(!trigger, a, b); }
    };
    struct RawContact {
        PairState pair;
        std::uint32_t colliderA = 0, colliderB = 0;
        ContactPoint point;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter pairFilter;
    btEmptyShape emptyShape;

    std::array<std::string, kLayerCount> layerNames;
    std::array<std::uint32_t, kLayerCount> layerMasks;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    Slots<BodyRec> bodies;
    Slots<ColliderRec> colliders;
    Slots<JointRec> joints;

    std::vector<ContactEvent> events;
    std::vector<ContactPoint> eventPoints;
    std::vector<PairState> pairs;  // touching last step, sorted by Key()
    std::vector<RawContact> raw;   // scratch
    mutable std::vector<std::pair<const btDbvtNode*, float>> rayStack;  // scratch

    Impl() {
        layerMasks.fill(kAllLayers);
        layerNames[kDefaultLayer] = "Default";
        layerNames[kTransparentFXLayer] = "TransparentFX";
        layerNames[kIgnoreRaycastLayer] = "Ignore Raycast";
        layerNames[kWaterLayer] = "Water";
        layerNames[kUILayer] = "UI";
        pairFilter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        world.setGravity(ToBt(gravity));
        // Static things are refreshed by hand when they move.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // The world must let go of everything before the records free it.
        for (JointRec& j : joints.items)
            if (j.alive && j.constraint) world.removeConstraint(j.constraint.get());
        for (ColliderRec& c : colliders.items)
            if (c.objectInWorld) world.removeCollisionObject(c.object.get());
        for (BodyRec& b : bodies.items)
            if (b.inWorld) world.removeRigidBody(b.rigid.get());
    }

    // ---- ids ----------------------------------------------------------------
    BodyId BodyIdOf(std::int64_t slot) const {
        if (slot < 0) return {};
        return {std::uint32_t(slot), bodies.items[std::size_t(slot)].generation};
    }
    ColliderId ColliderIdOf(std::uint32_t slot) const { return {slot, colliders.items[slot].generation}; }

    BodyRec* GetBody(BodyId id, const char* what) {
        BodyRec* b = bodies.Find(id);
        if (!b) LogError("physics: {} on a missing body {}", what, Describe(id));
        return b;
    }
    const BodyRec* GetBody(BodyId id, const char* what) const { return const_cast<Impl*>(this)->GetBody(id, what); }
    ColliderRec* GetCollider(ColliderId id, const char* what) {
        ColliderRec* c = colliders.Find(id);
        if (!c) LogError("physics: {} on a missing collider {}", what, Describe(id));
        return c;
    }
    const ColliderRec* GetCollider(ColliderId id, const char* what) const {
        return const_cast<Impl*>(this)->GetCollider(id, what);
    }

    BodyType MotionOf(const ColliderRec& c) const {
        return c.body < 0 ? BodyType::Static : bodies.items[std::size_t(c.body)].type;
    }

    // ---- filtering ----------------------------------------------------------
    struct Category {
        std::uint32_t group = 0, mask = 0;
        bool trigger = false;
        BodyType motion = BodyType::Static;
        std::int64_t body = -1;
    };
    Category CategoryOf(const btCollisionObject& o) const {
        Category cat;
        int slot = o.getUserIndex2();
        if (o.getUserIndex() == kObjectBody) {
            const BodyRec& b = bodies.items[std::size_t(slot)];
            cat.group = b.solidGroup;
            cat.mask = b.solidMask;
            cat.motion = b.type;
            cat.body = slot;
        } else if (o.getUserIndex() == kObjectCollider) {
            const ColliderRec& c = colliders.items[std::size_t(slot)];
            cat.group = Bit(c.layer);
            cat.mask = layerMasks[std::size_t(c.layer)];
            cat.trigger = c.isTrigger;
            cat.motion = MotionOf(c);
            cat.body = c.body;
        }
        return cat;
    }

    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
        Category ca = CategoryOf(a), cb = CategoryOf(b);
        if (ca.body >= 0 && ca.body == cb.body) return false;
        if (!(ca.group & cb.mask) || !(cb.group & ca.mask)) return false;
        if (ca.motion == BodyType::Static && cb.motion == BodyType::Static) return false;
        // Nothing to solve and nothing to report between two non-dynamic solids.
        if (!ca.trigger && !cb.trigger && ca.motion != BodyType::Dynamic && cb.motion != BodyType::Dynamic) return false;
        return true;
    }

    // Whether a touching pair is reported (beyond the broadphase rules, per collider).
    bool ReportPair(const ColliderRec& a, const ColliderRec& b, bool trigger) const {
        if (!(layerMasks[std::size_t(a.layer)] & Bit(b.layer))) return false;
        BodyType ma = MotionOf(a), mb = MotionOf(b);
        if (trigger) return ma != BodyType::Static || mb != BodyType::Static;
        return ma == BodyType::Dynamic || mb == BodyType::Dynamic;
    }

    // The collider a Bullet object (and compound child / part index) stands for.
    std::optional<std::uint32_t> ColliderAt(const btCollisionObject& o, int child) const {
        int slot = o.getUserIndex2();
        if (o.getUserIndex() == kObjectCollider) return std::uint32_t(slot);
        if (o.getUserIndex() != kObjectBody) return std::nullopt;
        const BodyRec& b = bodies.items[std::size_t(slot)];
        if (b.children.empty()) return std::nullopt;
        if (!b.compound) return b.children.front();
        if (child < 0 || std::size_t(child) >= b.children.size()) return std::nullopt;
        return b.children[std::size_t(child)];
    }

    bool ObjectMayPass(const btCollisionObject& o, const QueryFilter& f) const {
        if (o.getUserIndex() != kObjectBody && o.getUserIndex() != kObjectCollider) return false;
        Category cat = CategoryOf(o);
        if (f.ignoreBody >= 0 && cat.body == f.ignoreBody) return false;
        if (!(cat.group & f.mask)) return false;
        if (cat.trigger && !f.hitTriggers) return false;
        return true;
    }

    bool ColliderPasses(std::uint32_t slot, const QueryFilter& f) const {
        const ColliderRec& c = colliders.items[slot];
        if (!c.alive || !c.enabled) return false;
        if (!(Bit(c.layer) & f.mask)) return false;
        if (c.isTrigger && !f.hitTriggers) return false;
        if (f.ignoreBody >= 0 && c.body == f.ignoreBody) return false;
        return true;
    }

    PhysicsHit MakeHit(std::uint32_t slot, const btVector3& point, const btVector3& normal, float distance) const {
        const ColliderRec& c = colliders.items[slot];
        PhysicsHit hit;
        hit.collider = ColliderIdOf(slot);
        hit.body = BodyIdOf(c.body);
        hit.point = ToGlm(point);
        hit.normal = glm::normalize(ToGlm(normal));
        hit.distance = distance;
        hit.userData = c.userData;
        return hit;
    }

    // ---- shapes -------------------------------------------------------------
    bool BuildShape(ColliderRec& c, const glm::vec3& rawScale) {
        glm::vec3 scale = glm::abs(rawScale);
        if (scale.x <= 0.0f || scale.y <= 0.0f || scale.z <= 0.0f || !std::isfinite(scale.x + scale.y + scale.z)) {
            LogError("physics: collider scale must be non-zero, got ({}, {}, {})", rawScale.x, rawScale.y, rawScale.z);
            return false;
        }
        std::unique_ptr<btCollisionShape> shape;
        std::vector<btScalar> vertices;
        std::vector<int> indices;
        std::unique_ptr<btTriangleIndexVertexArray> meshData;
        if (const auto* box = std::get_if<BoxShape>(&c.desc)) {
            glm::vec3 half = box->halfExtents * scale;
            if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
                LogError("physics: box half extents must be positive");
                return false;
            }
            auto b = std::make_unique<btBoxShape>(ToBt(half));
            b->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
            shape = std::move(b);
        } else if (const auto* sphere = std::get_if<SphereShape>(&c.desc)) {
            float r = sphere->radius * std::max({scale.x, scale.y, scale.z});
            if (!(r > 0.0f)) {
                LogError("physics: sphere radius must be positive");
                return false;
            }
            shape = std::make_unique<btSphereShape>(r);
        } else if (const auto* capsule = std::get_if<CapsuleShape>(&c.desc)) {
            int axis = int(capsule->axis);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float r = capsule->radius * across;
            float cylinder = std::max(0.0f, capsule->height * along - 2.0f * r);
            if (!(r > 0.0f)) {
                LogError("physics: capsule radius must be positive");
                return false;
            }
            if (capsule->axis == Axis::X) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (capsule->axis == Axis::Z) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else shape = std::make_unique<btCapsuleShape>(r, cylinder);
        } else if (const auto* hull = std::get_if<ConvexMeshShape>(&c.desc)) {
            if (hull->points.size() < 4) {
                LogError("physics: a convex mesh needs at least 4 points, got {}", hull->points.size());
                return false;
            }
            auto h = std::make_unique<btConvexHullShape>();
            for (glm::vec3 p : hull->points) h->addPoint(ToBt(p * rawScale), false);
            h->recalcLocalAabb();
            h->optimizeConvexHull();
            h->setMargin(kHullMargin);
            h->initializePolyhedralFeatures();
            shape = std::move(h);
        } else if (const auto* mesh = std::get_if<TriangleMeshShape>(&c.desc)) {
            if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
                LogError("physics: a triangle mesh needs three indices per triangle, got {}", mesh->indices.size());
                return false;
            }
            for (std::uint32_t i : mesh->indices) {
                if (i >= mesh->vertices.size()) {
                    LogError("physics: triangle mesh index {} is past its {} vertices", i, mesh->vertices.size());
                    return false;
                }
            }
            vertices.reserve(mesh->vertices.size() * 3);
            for (glm::vec3 v : mesh->vertices) {
                glm::vec3 s = v * rawScale;
                vertices.insert(vertices.end(), {s.x, s.y, s.z});
            }
            indices.assign(mesh->indices.begin(), mesh->indices.end());
            meshData = std::make_unique<btTriangleIndexVertexArray>(
                int(indices.size() / 3), indices.data(), int(3 * sizeof(int)), int(mesh->vertices.size()),
                vertices.data(), int(3 * sizeof(btScalar)));
            shape = std::make_unique<btBvhTriangleMeshShape>(meshData.get(), true, true);
        }
        // Order matters: the old mesh shape reads the old arrays until it is gone.
        c.shape = std::move(shape);
        c.meshData = std::move(meshData);
        c.meshVertices = std::move(vertices);
        c.meshIndices = std::move(indices);
        c.scale = rawScale;
        return true;
    }

    // ---- world membership ---------------------------------------------------
    btTransform BodyTransform(const BodyRec& b) const { return b.rigid->getWorldTransform(); }

    btTransform ColliderTransform(const ColliderRec& c) const {
        if (c.body < 0) return ToBt(c.pose);
        return BodyTransform(bodies.items[std::size_t(c.body)]) * ToBt(c.pose);
    }

    void RemoveObject(ColliderRec& c) {
        if (c.objectInWorld) world.removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }

    // Puts a collider into the world as its own object (no body, trigger, or part of a static body).
    void AddOwnObject(std::uint32_t slot) {
        ColliderRec& c = colliders.items[slot];
        RemoveObject(c);
        if (!c.object) c.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c.object;
        o.setCollisionShape(c.shape.get());
        btTransform xf = ColliderTransform(c);
        o.setWorldTransform(xf);
        o.setInterpolationWorldTransform(xf);
        o.setUserIndex(kObjectCollider);
        o.setUserIndex2(int(slot));
        o.setFriction(c.material.friction);
        o.setRestitution(c.material.restitution);
        int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        bool follows = MotionOf(c) != BodyType::Static;
        flags |= follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o.setCollisionFlags(flags);
        // A following trigger stays awake so its pairs are tested every step.
        o.forceActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(&o, int(Bit(c.layer)), int(layerMasks[std::size_t(c.layer)]));
        c.objectInWorld = true;
    }

    void ApplyMotionType(BodyRec& b) {
        btRigidBody& rb = *b.rigid;
        btCollisionShape* shape = rb.getCollisionShape();
        if (b.type == BodyType::Dynamic) {
            btVector3 inertia(0, 0, 0);
            if (shape != &emptyShape) shape->calculateLocalInertia(b.mass, inertia);
            rb.setMassProps(b.mass, inertia);
        } else {
            rb.setMassProps(0, btVector3(0, 0, 0));
        }
        int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (b.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.updateInertiaTensor();
        if (b.type == BodyType::Kinematic) {
            rb.forceActivationState(DISABLE_DEACTIVATION);
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
            rb.activate(true);
        }
        rb.setLinearFactor(btVector3(b.freezePosition.x ? 0 : 1, b.freezePosition.y ? 0 : 1, b.freezePosition.z ? 0 : 1));
        rb.setAngularFactor(btVector3(b.freezeRotation.x ? 0 : 1, b.freezeRotation.y ? 0 : 1, b.freezeRotation.z ? 0 : 1));
        int bodyFlags = rb.getFlags();
        rb.setFlags(b.useGravity ? bodyFlags & ~BT_DISABLE_WORLD_GRAVITY : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(b.useGravity && b.type == BodyType::Dynamic ? ToBt(gravity) : btVector3(0, 0, 0));
        if (b.continuous && shape != &emptyShape) {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 size = hi - lo;
            float smallest = 0.5f * std::min({size.x(), size.y(), size.z()});
            rb.setCcdMotionThreshold(smallest);
            rb.setCcdSweptSphereRadius(0.5f * smallest);
        } else {
            rb.setCcdMotionThreshold(0);
        }
    }

    // Re-derives everything Bullet holds for a body from its records: which
    // colliders are children of its shape, which are own objects, its filter,
    // mass and flags. Removing and re-adding also renews its broadphase pairs.
    void RebuildBody(std::uint32_t slot) {
        BodyRec& b = bodies.items[slot];
        if (b.inWorld) world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
        b.children.clear();
        b.hasOwnObjects = false;
        std::uint32_t group = 0, mask = 0;
        const PhysicsMaterial* material = nullptr;
        for (std::uint32_t ci : b.colliders) {
            ColliderRec& c = colliders.items[ci];
            RemoveObject(c);
            if (!c.enabled) continue;
            if (c.isTrigger || b.type == BodyType::Static) {
                AddOwnObject(ci);
                b.hasOwnObjects = true;
                continue;
            }
            b.children.push_back(ci);
            group |= Bit(c.layer);
            mask |= layerMasks[std::size_t(c.layer)];
            if (!material) material = &c.material;
        }
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = &emptyShape;
        if (b.children.size() == 1 && IsIdentity(colliders.items[b.children[0]].pose)) {
            shape = colliders.items[b.children[0]].shape.get();
        } else if (!b.children.empty()) {
            compound = std::make_unique<btCompoundShape>(b.children.size() > 8);
            for (std::uint32_t ci : b.children)
                compound->addChildShape(ToBt(colliders.items[ci].pose), colliders.items[ci].shape.get());
            shape = compound.get();
        }
        b.rigid->setCollisionShape(shape);
        b.compound = std::move(compound);
        b.solidGroup = group;
        b.solidMask = mask;
        if (material) {
            b.rigid->setFriction(material->friction);
            b.rigid->setRestitution(material->restitution);
        }
        ApplyMotionType(b);
        if (b.type != BodyType::Static) {
            world.addRigidBody(b.rigid.get(), int(group), int(mask));
            b.inWorld = true;
        }
    }

    // Triggers and static-body colliders ride along with their body.
    void SyncOwnObjects(const BodyRec& b) {
        if (!b.hasOwnObjects) return;
        btTransform bodyXf = BodyTransform(b);
        for (std::uint32_t ci : b.colliders) {
            ColliderRec& c = colliders.items[ci];
            if (!c.objectInWorld) continue;
            btTransform xf = bodyXf * ToBt(c.pose);
            c.object->setWorldTransform(xf);
            c.object->setInterpolationWorldTransform(xf);
            world.updateSingleAabb(c.object.get());
        }
    }

    void RefreshCollider(std::uint32_t slot) {
        ColliderRec& c = colliders.items[slot];
        if (c.body >= 0) {
            RebuildBody(std::uint32_t(c.body));
        } else {
            RemoveObject(c);
            if (c.enabled) AddOwnObject(slot);
        }
    }

    // ---- forces -------------------------------------------------------------
    btMatrix3x3 WorldInertia(const btRigidBody& rb) const {
        btVector3 inv = rb.getInvInertiaDiagLocal();
        btVector3 diag(inv.x() != 0 ? 1 / inv.x() : 0, inv.y() != 0 ? 1 / inv.y() : 0, inv.z() != 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& r = rb.getWorldTransform().getBasis();
        return r.scaled(diag) * r.transpose();
    }

    void ApplyForce(BodyRec& b, const btVector3& f, ForceMode mode) {
        btRigidBody& rb = *b.rigid;
        switch (mode) {
            case ForceMode::Force: rb.applyCentralForce(f); break;
            case ForceMode::Acceleration: rb.applyCentralForce(f * b.mass); break;
            case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
            case ForceMode::VelocityChange: rb.applyCentralImpulse(f * b.mass); break;
        }
        rb.activate(true);
    }

    float DistanceToSurface(const BodyRec& b, const btVector3& point) const {
        float best = (BodyTransform(b).getOrigin() - point).length();
        if (b.children.empty()) return best;
        best = BT_LARGE_FLOAT;
        btSphereShape dot(0);
        btTransform at(btQuaternion::getIdentity(), point);
        for (std::size_t i = 0; i < b.children.size(); ++i) {
            const ColliderRec& c = colliders.items[b.children[i]];
            if (!c.shape->isConvex()) continue;
            btTransform xf = BodyTransform(b) * ToBt(c.pose);
            btVoronoiSimplexSolver simplex;
            btGjkEpaPenetrationDepthSolver epa;
            btGjkPairDetector gjk(&dot, static_cast<const btConvexShape*>(c.shape.get()), &simplex, &epa);
            btGjkPairDetector::ClosestPointInput input;
            input.m_transformA = at;
            input.m_transformB = xf;
            btPointCollector out;
            gjk.getClosestPoints(input, out, nullptr);
            float d = out.m_hasResult ? std::max(0.0f, float(out.m_distance)) : (xf.getOrigin() - point).length();
            best = std::min(best, d);
        }
        return best;
    }

    bool Explode(BodyRec& b, float force, const btVector3& centre, float radius, float upwards, ForceMode mode) {
        if (b.type != BodyType::Dynamic || !b.inWorld) return false;
        float falloff = 1.0f;
        if (radius > 0.0f) {
            float d = DistanceToSurface(b, centre);
            if (d > radius) return false;
            falloff = 1.0f - d / radius;
        }
        btVector3 from = centre - btVector3(0, upwards, 0);
        btVector3 dir = BodyTransform(b).getOrigin() - from;
        dir = dir.length2() > 1e-12f ? dir.normalized() : btVector3(0, 1, 0);
        ApplyForce(b, dir * (force * falloff), mode);
        return true;
    }

    // ---- events -------------------------------------------------------------
    btVector3 PointVelocityAtStepStart(std::int64_t bodySlot, const btVector3& point) const {
        if (bodySlot < 0) return {0, 0, 0};
        const BodyRec& b = bodies.items[std::size_t(bodySlot)];
        if (b.type == BodyType::Static) return {0, 0, 0};
        btVector3 rel = point - BodyTransform(b).getOrigin();
        return b.stepLinearVelocity + b.stepAngularVelocity.cross(rel);
    }

    void CollectContacts() {
        raw.clear();
        int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            int count = manifold->getNumContacts();
            if (count == 0) continue;
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& pt = manifold->getContactPoint(p);
                auto ia = ColliderAt(*o0, pt.m_index0);
                auto ib = ColliderAt(*o1, pt.m_index1);
                if (!ia || !ib) continue;
                const ColliderRec& ca = colliders.items[*ia];
                const ColliderRec& cb = colliders.items[*ib];
                bool trigger = ca.isTrigger || cb.isTrigger;
                // Triggers need a true overlap; solids count from Bullet's contact margin on.
                if (trigger && pt.getDistance() > 0) continue;
                if (!ReportPair(ca, cb, trigger)) continue;
                RawContact rc;
                rc.colliderA = *ia;
                rc.colliderB = *ib;
                rc.point.point = ToGlm(pt.getPositionWorldOnB());
                rc.point.normal = ToGlm(pt.m_normalWorldOnB);
                rc.point.separation = pt.getDistance();
                rc.point.impulse = pt.getAppliedImpulse();
                if (ColliderIdOf(*ib) < ColliderIdOf(*ia)) {
                    std::swap(rc.colliderA, rc.colliderB);
                    rc.point.point = ToGlm(pt.getPositionWorldOnA());
                    rc.point.normal = -rc.point.normal;
                }
                const ColliderRec& a = colliders.items[rc.colliderA];
                const ColliderRec& b = colliders.items[rc.colliderB];
                rc.pair.trigger = trigger;
                rc.pair.a = ColliderIdOf(rc.colliderA);
                rc.pair.b = ColliderIdOf(rc.colliderB);
                rc.pair.bodyA = BodyIdOf(a.body);
                rc.pair.bodyB = BodyIdOf(b.body);
                rc.pair.userDataA = a.userData;
                rc.pair.userDataB = b.userData;
                raw.push_back(rc);
            }
        }
        std::stable_sort(raw.begin(), raw.end(),
                         [](const RawContact& l, const RawContact& r) { return l.pair.Key() < r.pair.Key(); });
    }

    void BuildEvents() {
        CollectContacts();
        events.clear();
        eventPoints.clear();
        std::vector<PairState> current;
        // Offsets into eventPoints; spans are set once the vector stops growing.
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        struct Touch {
            std::size_t first = 0, count = 0;
            glm::vec3 normal{0.0f}, impulse{0.0f}, relativeVelocity{0.0f};
        };
        std::vector<Touch> touches;
        for (std::size_t i = 0; i < raw.size();) {
            std::size_t j = i;
            Touch t;
            t.first = eventPoints.size();
            while (j < raw.size() && raw[j].pair.Key() == raw[i].pair.Key()) {
                if (!raw[j].pair.trigger) {
                    const ContactPoint& p = raw[j].point;
                    eventPoints.push_back(p);
                    t.normal += p.normal;
                    t.impulse += p.normal * p.impulse;
                }
                ++j;
            }
            t.count = eventPoints.size() - t.first;
            if (t.count > 0) {
                if (glm::dot(t.normal, t.normal) > 0.0f) t.normal = glm::normalize(t.normal);
                btVector3 at = ToBt(eventPoints[t.first].point);
                t.relativeVelocity = ToGlm(PointVelocityAtStepStart(colliders.items[raw[i].colliderA].body, at) -
                                           PointVelocityAtStepStart(colliders.items[raw[i].colliderB].body, at));
            }
            current.push_back(raw[i].pair);
            touches.push_back(t);
            i = j;
        }

        auto emit = [&](const PairState& s, ContactEventType type, const Touch* t) {
            ContactEvent e;
            e.type = type;
            e.a = s.a;
            e.b = s.b;
            e.bodyA = s.bodyA;
            e.bodyB = s.bodyB;
            e.userDataA = s.userDataA;
            e.userDataB = s.userDataB;
            if (t) {
                e.normal = t->normal;
                e.impulse = t->impulse;
                e.relativeVelocity = t->relativeVelocity;
                ranges.emplace_back(t->first, t->count);
            } else {
                ranges.emplace_back(0, 0);
            }
            events.push_back(e);
        };
        auto kind = [](const PairState& s, ContactEventType trigger, ContactEventType collision) {
            return s.trigger ? trigger : collision;
        };
        std::size_t p = 0, c = 0;
        while (p < pairs.size() || c < current.size()) {
            if (c == current.size() || (p < pairs.size() && pairs[p].Key() < current[c].Key())) {
                emit(pairs[p], kind(pairs[p], ContactEventType::TriggerExit, ContactEventType::CollisionExit), nullptr);
                ++p;
            } else if (p == pairs.size() || current[c].Key() < pairs[p].Key()) {
                emit(current[c], kind(current[c], ContactEventType::TriggerEnter, ContactEventType::CollisionEnter),
                     &touches[c]);
                ++c;
            } else {
                emit(current[c], kind(current[c], ContactEventType::TriggerStay, ContactEventType::CollisionStay),
                     &touches[c]);
                ++p;
                ++c;
            }
        }
        for (std::size_t i = 0; i < events.size(); ++i)
            events[i].points = std::span<const ContactPoint>(eventPoints.data() + ranges[i].first, ranges[i].second);
        pairs = std::move(current);
    }

    // ---- rays ---------------------------------------------------------------
    // Rays walk the broadphase trees nearest node first and stop at the best hit
    // so far; boxes, spheres and capsules are intersected exactly, the rest by Bullet.
    struct RayHit {
        float distance = 0.0f;
        btVector3 normal{0, 0, 0};
    };

    struct SingleRayResult : btCollisionWorld::RayResultCallback {
        btVector3 normal{0, 0, 0};
        SingleRayResult() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return m_closestHitFraction;
        }
    };

    // Entry distance of a ray into a shape; none when it misses or starts inside.
    static std::optional<RayHit> RayShape(const ColliderRec& c, const btCollisionObject& owner, const btTransform& xf,
                                          const btVector3& from, const btVector3& dir, float maxDistance) {
        const btCollisionShape& shape = *c.shape;
        btVector3 localFrom = xf.invXform(from);
        btVector3 localDir = xf.getBasis().transpose() * dir;
        switch (shape.getShapeType()) {
            case SPHERE_SHAPE_PROXYTYPE: {
                float r = static_cast<const btSphereShape&>(shape).getRadius();
                float b = localFrom.dot(localDir);
                float cc = localFrom.length2() - r * r;
                if (cc <= 0) return std::nullopt;
                float h = b * b - cc;
                if (h < 0) return std::nullopt;
                float t = -b - std::sqrt(h);
                if (t < 0 || t > maxDistance) return std::nullopt;
                return RayHit{t, xf.getBasis() * ((localFrom + localDir * t) / r)};
            }
            case BOX_SHAPE_PROXYTYPE: {
                btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                float t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
                int axis = -1;
                float sign = 0;
                for (int a = 0; a < 3; ++a) {
                    if (std::abs(localDir[a]) < 1e-12f) {
                        if (std::abs(localFrom[a]) > half[a]) return std::nullopt;
                        continue;
                    }
                    float inv = 1.0f / localDir[a];
                    float tn = (-half[a] - localFrom[a]) * inv;
                    float tf = (half[a] - localFrom[a]) * inv;
                    float s = -1;
                    if (tn > tf) {
                        std::swap(tn, tf);
                        s = 1;
                    }
                    if (tn > t0) {
                        t0 = tn;
                        axis = a;
                        sign = s;
                    }
                    t1 = std::min(t1, tf);
                    if (t0 > t1) return std::nullopt;
                }
                if (axis < 0 || t0 < 0 || t0 > maxDistance) return std::nullopt;  // t0 < 0: starts inside
                btVector3 n(0, 0, 0);
                n[axis] = sign;
                return RayHit{t0, xf.getBasis() * n};
            }
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& cap = static_cast<const btCapsuleShape&>(shape);
                float r = cap.getRadius();
                btVector3 pa(0, 0, 0), pb(0, 0, 0);
                pa[cap.getUpAxis()] = -cap.getHalfHeight();
                pb[cap.getUpAxis()] = cap.getHalfHeight();
                btVector3 ba = pb - pa, oa = localFrom - pa;
                float baba = ba.dot(ba), bard = ba.dot(localDir), baoa = ba.dot(oa);
                float along = std::clamp(baoa / std::max(baba, 1e-12f), 0.0f, 1.0f);
                if ((localFrom - (pa + ba * along)).length2() <= r * r) return std::nullopt;
                float best = BT_LARGE_FLOAT;
                float a = baba - bard * bard;
                if (a > 1e-9f) {
                    float b = baba * localDir.dot(oa) - baoa * bard;
                    float cc = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
                    float h = b * b - a * cc;
                    if (h >= 0) {
                        float t = (-b - std::sqrt(h)) / a;
                        float y = baoa + t * bard;
                        if (t >= 0 && y > 0 && y < baba) best = t;
                    }
                }
                for (const btVector3& end : {pa, pb}) {
                    btVector3 oc = localFrom - end;
                    float b = oc.dot(localDir);
                    float h = b * b - (oc.length2() - r * r);
                    if (h < 0) continue;
                    float t = -b - std::sqrt(h);
                    if (t >= 0) best = std::min(best, t);
                }
                if (best > maxDistance) return std::nullopt;
                btVector3 p = localFrom + localDir * best;
                float k = std::clamp((p - pa).dot(ba) / std::max(baba, 1e-12f), 0.0f, 1.0f);
                return RayHit{best, xf.getBasis() * ((p - (pa + ba * k)) / r)};
            }
            default: {
                SingleRayResult result;
                btTransform a(btQuaternion::getIdentity(), from);
                btTransform b(btQuaternion::getIdentity(), from + dir * maxDistance);
                btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&owner), &shape, xf, result);
                if (!result.m_collisionObject || result.m_closestHitFraction <= 0) return std::nullopt;
                return RayHit{result.m_closestHitFraction * maxDistance, result.normal.normalized()};
            }
        }
    }

    static bool RayBox(const btVector3& from, const btVector3& inv, const btDbvtVolume& box, float maxT, float& enter) {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        float tx0 = (lo.x() - from.x()) * inv.x(), tx1 = (hi.x() - from.x()) * inv.x();
        float ty0 = (lo.y() - from.y()) * inv.y(), ty1 = (hi.y() - from.y()) * inv.y();
        float tz0 = (lo.z() - from.z()) * inv.z(), tz1 = (hi.z() - from.z()) * inv.z();
        float t0 = std::max({0.0f, std::min(tx0, tx1), std::min(ty0, ty1), std::min(tz0, tz1)});
        float t1 = std::min({maxT, std::max(tx0, tx1), std::max(ty0, ty1), std::max(tz0, tz1)});
        enter = t0;
        return t0 <= t1;
    }

    // Nearest hit (all = false) or every collider's nearest hit, unsorted.
    void CastRay(const btVector3& from, const btVector3& dir, float length, const QueryFilter& filter, bool all,
                 std::vector<PhysicsHit>& out) const {
        btVector3 inv;
        for (int a = 0; a < 3; ++a) inv[a] = std::abs(dir[a]) > 1e-12f ? 1.0f / dir[a] : std::copysign(1e30f, dir[a]);
        float best = length;
        auto consider = [&](std::uint32_t slot, const btCollisionObject& owner, const btTransform& xf) {
            if (!ColliderPasses(slot, filter)) return;
            auto hit = RayShape(colliders.items[slot], owner, xf, from, dir, all ? length : best);
            if (!hit) return;
            PhysicsHit h = MakeHit(slot, from + dir * hit->distance, hit->normal, hit->distance);
            if (all) {
                out.push_back(h);
            } else if (hit->distance <= best) {
                best = hit->distance;
                out.assign(1, h);
            }
        };
        auto& stack = rayStack;
        for (const btDbvt& tree : broadphase.m_sets) {
            if (!tree.m_root) continue;
            stack.clear();
            float enter = 0;
            if (RayBox(from, inv, tree.m_root->volume, best, enter)) stack.emplace_back(tree.m_root, enter);
            while (!stack.empty()) {
                auto [node, nodeEnter] = stack.back();
                stack.pop_back();
                if (nodeEnter > best) continue;
                if (node->isinternal()) {
                    float e0 = 0, e1 = 0;
                    bool h0 = RayBox(from, inv, node->childs[0]->volume, best, e0);
                    bool h1 = RayBox(from, inv, node->childs[1]->volume, best, e1);
                    // Nearer child on top of the stack.
                    if (h0 && h1 && e0 < e1) {
                        stack.emplace_back(node->childs[1], e1);
                        stack.emplace_back(node->childs[0], e0);
                    } else {
                        if (h0) stack.emplace_back(node->childs[0], e0);
                        if (h1) stack.emplace_back(node->childs[1], e1);
                    }
                    continue;
                }
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (!ObjectMayPass(object, filter)) continue;
                if (object.getUserIndex() == kObjectCollider) {
                    consider(std::uint32_t(object.getUserIndex2()), object, object.getWorldTransform());
                } else {
                    const BodyRec& b = bodies.items[std::size_t(object.getUserIndex2())];
                    for (std::uint32_t ci : b.children)
                        consider(ci, object, BodyTransform(b) * ToBt(colliders.items[ci].pose));
                }
            }
        }
    }

    // ---- query callbacks ----------------------------------------------------
    struct SweepCollector : btCollisionWorld::ConvexResultCallback {
        const Impl& impl;
        QueryFilter filter;
        btVector3 direction;
        bool skipLeaving = false;  // the character ignores surfaces it is moving away from
        std::optional<std::uint32_t> slot;
        btVector3 point{0, 0, 0}, normal{0, 0, 0};

        SweepCollector(const Impl& i, QueryFilter f, btVector3 dir, bool leaving)
            : impl(i), filter(f), direction(dir), skipLeaving(leaving) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl.ObjectMayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            auto hitSlot = impl.ColliderAt(*r.m_hitCollisionObject, child);
            if (!hitSlot || !impl.ColliderPasses(*hitSlot, filter)) return m_closestHitFraction;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (skipLeaving) {
                if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
            } else if (r.m_hitFraction <= 0) {
                return m_closestHitFraction;  // already overlapping at the start
            }
            m_closestHitFraction = r.m_hitFraction;
            slot = hitSlot;
            point = r.m_hitPointLocal;
            normal = n;
            return m_closestHitFraction;
        }
    };

    struct OverlapCollector : btCollisionWorld::ContactResultCallback {
        const Impl& impl;
        QueryFilter filter;
        const btCollisionObject* self = nullptr;
        std::vector<std::uint32_t> slots;
        // Deepest penetration, as the push that moves `self` out.
        btVector3 push{0, 0, 0};
        float deepest = 0.0f;

        OverlapCollector(const Impl& i, QueryFilter f, const btCollisionObject* s) : impl(i), filter(f), self(s) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return impl.ObjectMayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            float distance = cp.getDistance();
            if (distance > 0) return 0;
            bool selfIsA = w0->getCollisionObject() == self;
            const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
            auto slot = impl.ColliderAt(*other, selfIsA ? index1 : index0);
            if (!slot || !impl.ColliderPasses(*slot, filter)) return 0;
            if (std::find(slots.begin(), slots.end(), *slot) == slots.end()) slots.push_back(*slot);
            if (distance < deepest) {
                deepest = distance;
                // The normal points from B towards A.
                push = (selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -distance;
            }
            return 0;
        }
    };

    // ---- joints -------------------------------------------------------------
    using MakeConstraint = std::unique_ptr<btTypedConstraint> (*)(btRigidBody&, btRigidBody&, const btTransform&,
                                                                  const btTransform&);

    JointId CreateJoint(BodyId body, BodyId connected, glm::vec3 anchor, const char* what, MakeConstraint make) {
        BodyRec* a = GetBody(body, what);
        if (!a) return {};
        BodyRec* b = nullptr;
        if (connected.IsValid()) {
            b = GetBody(connected, what);
            if (!b) return {};
            if (b == a) {
                LogError("physics: {} of body {} to itself", what, Describe(body));
                return {};
            }
        }
        if (a->type == BodyType::Static && (!b || b->type == BodyType::Static)) {
            LogError("physics: {} needs a moving body ({})", what, Describe(body));
            return {};
        }
        btTransform at(btQuaternion::getIdentity(), ToBt(anchor));
        btRigidBody& rbA = *a->rigid;
        btRigidBody& rbB = b ? *b->rigid : btTypedConstraint::getFixedBody();
        btTransform frameA = rbA.getWorldTransform().inverse() * at;
        btTransform frameB = rbB.getWorldTransform().inverse() * at;
        std::uint32_t slot = joints.Allocate();
        JointRec& j = joints.items[slot];
        j.constraint = make(rbA, rbB, frameA, frameB);
        j.bodyA = body.index;
        j.bodyB = b ? std::int64_t(connected.index) : -1;
        world.addConstraint(j.constraint.get(), true);
        // Contacts the two had before the joint would linger in their manifold.
        if (b && rbA.getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rbA.getBroadphaseHandle(), &dispatcher);
        rbA.activate(true);
        rbB.activate(true);
        return {slot, j.generation};
    }

    // ---- destruction --------------------------------------------------------
    void DestroyJointSlot(std::uint32_t slot) {
        JointRec& j = joints.items[slot];
        if (j.constraint) world.removeConstraint(j.constraint.get());
        joints.Release(slot);
    }

    void DestroyColliderSlot(std::uint32_t slot, bool rebuildBody) {
        ColliderRec& c = colliders.items[slot];
        RemoveObject(c);
        std::int64_t body = c.body;
        if (body >= 0) {
            auto& list = bodies.items[std::size_t(body)].colliders;
            list.erase(std::remove(list.begin(), list.end(), slot), list.end());
            // The body's shape still points at this collider's shape: rebuild before freeing it.
            if (rebuildBody) RebuildBody(std::uint32_t(body));
        }
        colliders.Release(slot);
    }
};

// ---- PhysicsWorld -----------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()), _alive(std::make_shared<PhysicsWorld*>(this)) {}

PhysicsWorld::~PhysicsWorld() { _alive.reset(); }

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        LogError("physics: SetLayerName on layer {} (0..{})", layer, kLayerCount - 1);
        return;
    }
    _impl->layerNames[std::size_t(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    static const std::string kNone;
    return ValidLayer(layer) ? _impl->layerNames[std::size_t(layer)] : kNone;
}

int PhysicsWorld::LayerFromName(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (_impl->layerNames[std::size_t(i)] == name) return i;
    return -1;
}

std::uint32_t PhysicsWorld::Mask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers) {
        if (ValidLayer(layer)) mask |= Bit(layer);
        else LogError("physics: Mask with layer {} (0..{})", layer, kLayerCount - 1);
    }
    return mask;
}

std::uint32_t PhysicsWorld::MaskFromNames(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        int layer = LayerFromName(name);
        if (layer >= 0) mask |= Bit(layer);
        else LogError("physics: no layer is named '{}'", name);
    }
    return mask;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("physics: SetLayersCollide on layers {}, {} (0..{})", a, b, kLayerCount - 1);
        return;
    }
    auto& masks = _impl->layerMasks;
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        masks[std::size_t(a)] |= Bit(b);
        masks[std::size_t(b)] |= Bit(a);
    } else {
        masks[std::size_t(a)] &= ~Bit(b);
        masks[std::size_t(b)] &= ~Bit(a);
    }
    // Existing broadphase pairs were filtered with the old matrix.
    for (std::uint32_t i = 0; i < _impl->bodies.items.size(); ++i)
        if (_impl->bodies.items[i].alive) _impl->RebuildBody(i);
    for (std::uint32_t i = 0; i < _impl->colliders.items.size(); ++i) {
        ColliderRec& c = _impl->colliders.items[i];
        if (c.alive && c.body < 0 && c.objectInWorld) _impl->AddOwnObject(i);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (_impl->layerMasks[std::size_t(a)] & Bit(b)) != 0;
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return ValidLayer(layer) ? _impl->layerMasks[std::size_t(layer)] : 0;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake with the old value.
    for (BodyRec& b : _impl->bodies.items)
        if (b.alive && b.type == BodyType::Dynamic && b.useGravity) b.rigid->setGravity(ToBt(gravity));
}

glm::vec3 PhysicsWorld::Gravity() const { return _impl->gravity; }

// ---- bodies -----------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    if (desc.type == BodyType::Dynamic && !(desc.mass > 0.0f)) {
        LogError("physics: a dynamic body needs a positive mass, got {}", desc.mass);
        return {};
    }
    std::uint32_t slot = _impl->bodies.Allocate();
    BodyRec& b = _impl->bodies.items[slot];
    b.type = desc.type;
    b.mass = desc.mass;
    b.useGravity = desc.useGravity;
    b.linearDamping = std::max(0.0f, desc.linearDamping);
    b.angularDamping = std::max(0.0f, desc.angularDamping);
    b.freezePosition = desc.freezePosition;
    b.freezeRotation = desc.freezeRotation;
    b.continuous = desc.continuousCollision;
    b.userData = desc.userData;
    btRigidBody::btRigidBodyConstructionInfo info(desc.type == BodyType::Dynamic ? desc.mass : 0.0f, nullptr,
                                                  &_impl->emptyShape);
    info.m_startWorldTransform = ToBt(desc.pose);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserIndex(kObjectBody);
    b.rigid->setUserIndex2(int(slot));
    b.rigid->setDamping(0, 0);  // ours is applied in Step
    _impl->RebuildBody(slot);
    return {slot, b.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "DestroyBody");
    if (!b) return;
    for (std::uint32_t i = 0; i < _impl->joints.items.size(); ++i) {
        const JointRec& j = _impl->joints.items[i];
        if (j.alive && (j.bodyA == id.index || j.bodyB == id.index)) _impl->DestroyJointSlot(i);
    }
    if (b->inWorld) _impl->world.removeRigidBody(b->rigid.get());
    b->inWorld = false;
    b->rigid->setCollisionShape(&_impl->emptyShape);
    b->compound.reset();
    std::vector<std::uint32_t> owned = b->colliders;
    for (std::uint32_t ci : owned) _impl->DestroyColliderSlot(ci, false);
    _impl->bodies.Release(id.index);
}

bool PhysicsWorld::Exists(BodyId id) const { return _impl->bodies.Find(id) != nullptr; }

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetBodyType");
    return b ? b->type : BodyType::Static;
}

void PhysicsWorld::SetBodyType(BodyId id, BodyType type) {
    BodyRec* b = _impl->GetBody(id, "SetBodyType");
    if (!b || b->type == type) return;
    if (type != BodyType::Static) {
        for (std::uint32_t ci : b->colliders) {
            if (std::holds_alternative<TriangleMeshShape>(_impl->colliders.items[ci].desc)) {
                LogError("physics: body {} has a triangle mesh collider and must stay static", Describe(id));
                return;
            }
        }
    }
    if (type == BodyType::Dynamic && !(b->mass > 0.0f)) b->mass = 1.0f;
    b->type = type;
    b->pendingMove.reset();
    _impl->RebuildBody(id.index);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    const BodyRec* b = _impl->GetBody(id, "SetKinematic");
    if (!b) return;
    if (b->type == BodyType::Static) {
        LogError("physics: SetKinematic on static body {}", Describe(id));
        return;
    }
    SetBodyType(id, kinematic ? BodyType::Kinematic : BodyType::Dynamic);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "IsKinematic");
    return b && b->type == BodyType::Kinematic;
}

std::vector<ColliderId> PhysicsWorld::GetColliders(BodyId id) const {
    std::vector<ColliderId> out;
    const BodyRec* b = _impl->GetBody(id, "GetColliders");
    if (!b) return out;
    for (std::uint32_t ci : b->colliders) out.push_back(_impl->ColliderIdOf(ci));
    return out;
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetPose");
    return b ? ToPose(_impl->BodyTransform(*b)) : Pose{};
}

void PhysicsWorld::SetPose(BodyId id, const Pose& pose) {
    BodyRec* b = _impl->GetBody(id, "SetPose");
    if (!b) return;
    btTransform xf = ToBt(pose);
    b->rigid->setCenterOfMassTransform(xf);
    b->rigid->setInterpolationWorldTransform(xf);
    b->pendingMove.reset();
    if (b->inWorld) {
        _impl->world.updateSingleAabb(b->rigid.get());
        if (b->type == BodyType::Dynamic) b->rigid->activate(true);
    }
    _impl->SyncOwnObjects(*b);
}

void PhysicsWorld::MovePose(BodyId id, const Pose& pose) {
    BodyRec* b = _impl->GetBody(id, "MovePose");
    if (!b) return;
    if (b->type != BodyType::Kinematic) {
        SetPose(id, pose);
        return;
    }
    b->pendingMove = ToBt(pose);
}

void PhysicsWorld::DriveKinematic(BodyId id, glm::vec3 position) {
    BodyRec* b = _impl->GetBody(id, "DriveKinematic");
    if (!b) return;
    btTransform xf = b->rigid->getWorldTransform();
    xf.setOrigin(ToBt(position));
    b->rigid->setWorldTransform(xf);
    if (b->inWorld) _impl->world.updateSingleAabb(b->rigid.get());
    _impl->SyncOwnObjects(*b);
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetVelocity");
    return b && b->type != BodyType::Static ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    BodyRec* b = _impl->GetBody(id, "SetVelocity");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetAngularVelocity");
    return b && b->type != BodyType::Static ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    BodyRec* b = _impl->GetBody(id, "SetAngularVelocity");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setAngularVelocity(ToBt(velocity));
    b->rigid->activate(true);
}

void PhysicsWorld::ZeroVelocities(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "ZeroVelocities");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
}

glm::vec3 PhysicsWorld::GetPointVelocity(BodyId id, glm::vec3 worldPoint) const {
    const BodyRec* b = _impl->GetBody(id, "GetPointVelocity");
    if (!b || b->type == BodyType::Static) return glm::vec3(0.0f);
    btVector3 rel = ToBt(worldPoint) - b->rigid->getWorldTransform().getOrigin();
    return ToGlm(b->rigid->getVelocityInLocalPoint(rel));
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddForce");
    if (!b || b->type != BodyType::Dynamic) return;
    _impl->ApplyForce(*b, ToBt(force), mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 worldPosition, ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddForceAtPosition");
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    btVector3 f = ToBt(force);
    btVector3 rel = ToBt(worldPosition) - rb.getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, rel); break;
        case ForceMode::Acceleration: rb.applyForce(f * b->mass, rel); break;
        case ForceMode::Impulse: rb.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * b->mass, rel); break;
    }
    rb.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddTorque");
    if (!b || b->type != BodyType::Dynamic) return;
    btRigidBody& rb = *b->rigid;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb.applyTorque(t); break;
        case ForceMode::Acceleration: rb.applyTorque(_impl->WorldInertia(rb) * t); break;
        case ForceMode::Impulse: rb.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: rb.applyTorqueImpulse(_impl->WorldInertia(rb) * t); break;
    }
    rb.activate(true);
}

bool PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 centre, float radius, float upwardsModifier,
                                     ForceMode mode) {
    BodyRec* b = _impl->GetBody(id, "AddExplosionForce");
    if (!b) return false;
    return _impl->Explode(*b, force, ToBt(centre), std::max(0.0f, radius), upwardsModifier, mode);
}

int PhysicsWorld::AddExplosionForce(float force, glm::vec3 centre, float radius, float upwardsModifier,
                                    ForceMode mode) {
    if (!(radius > 0.0f)) {
        LogError("physics: a world explosion needs a positive radius, got {}", radius);
        return 0;
    }
    int count = 0;
    for (BodyRec& b : _impl->bodies.items)
        if (b.alive && _impl->Explode(b, force, ToBt(centre), radius, upwardsModifier, mode)) ++count;
    return count;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = _impl->GetBody(id, "SetMass");
    if (!b) return;
    if (!(mass > 0.0f)) {
        LogError("physics: SetMass needs a positive mass, got {}", mass);
        return;
    }
    b->mass = mass;
    if (b->type == BodyType::Dynamic) _impl->ApplyMotionType(*b);
}

float PhysicsWorld::GetMass(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetMass");
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = _impl->GetBody(id, "SetUseGravity");
    if (!b) return;
    b->useGravity = useGravity;
    _impl->ApplyMotionType(*b);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetUseGravity");
    return b && b->useGravity;
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRec* b = _impl->GetBody(id, "SetDamping");
    if (!b) return;
    b->linearDamping = std::max(0.0f, linear);
    b->angularDamping = std::max(0.0f, angular);
}

void PhysicsWorld::SetFreezeRotation(BodyId id, glm::bvec3 freeze) {
    BodyRec* b = _impl->GetBody(id, "SetFreezeRotation");
    if (!b) return;
    b->freezeRotation = freeze;
    _impl->ApplyMotionType(*b);
}

void PhysicsWorld::SetFreezePosition(BodyId id, glm::bvec3 freeze) {
    BodyRec* b = _impl->GetBody(id, "SetFreezePosition");
    if (!b) return;
    b->freezePosition = freeze;
    _impl->ApplyMotionType(*b);
}

void PhysicsWorld::SetContinuousCollision(BodyId id, bool continuous) {
    BodyRec* b = _impl->GetBody(id, "SetContinuousCollision");
    if (!b || b->continuous == continuous) return;
    b->continuous = continuous;
    _impl->ApplyMotionType(*b);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "IsSleeping");
    return b && b->type == BodyType::Dynamic && b->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "WakeUp");
    if (b && b->type == BodyType::Dynamic) b->rigid->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
    BodyRec* b = _impl->GetBody(id, "Sleep");
    if (!b || b->type != BodyType::Dynamic) return;
    b->rigid->setLinearVelocity(btVector3(0, 0, 0));
    b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    b->rigid->setActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::SetBodyUserData(BodyId id, std::uint64_t userData) {
    if (BodyRec* b = _impl->GetBody(id, "SetBodyUserData")) b->userData = userData;
}

std::uint64_t PhysicsWorld::GetBodyUserData(BodyId id) const {
    const BodyRec* b = _impl->GetBody(id, "GetBodyUserData");
    return b ? b->userData : 0;
}

// ---- colliders --------------------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    BodyRec* body = nullptr;
    if (desc.body.IsValid()) {
        body = _impl->GetBody(desc.body, "CreateCollider");
        if (!body) return {};
    }
    if (!ValidLayer(desc.layer)) {
        LogError("physics: collider layer {} is out of range (0..{})", desc.layer, kLayerCount - 1);
        return {};
    }
    if (std::holds_alternative<TriangleMeshShape>(desc.shape) && body && body->type != BodyType::Static) {
        LogError("physics: a triangle mesh collider can only be static (body {} moves)", Describe(desc.body));
        return {};
    }
    std::uint32_t slot = _impl->colliders.Allocate();
    ColliderRec& c = _impl->colliders.items[slot];
    c.body = body ? std::int64_t(desc.body.index) : -1;
    c.desc = desc.shape;
    c.pose = desc.pose;
    c.isTrigger = desc.isTrigger;
    c.enabled = desc.enabled;
    c.layer = desc.layer;
    c.userData = desc.userData;
    c.material = desc.material;
    if (!_impl->BuildShape(c, desc.scale)) {
        _impl->colliders.Release(slot);
        return {};
    }
    ColliderId id{slot, c.generation};
    if (body) {
        body->colliders.push_back(slot);
        _impl->RebuildBody(desc.body.index);
    } else if (c.enabled) {
        _impl->AddOwnObject(slot);
    }
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    if (!_impl->GetCollider(id, "DestroyCollider")) return;
    _impl->DestroyColliderSlot(id.index, true);
}

bool PhysicsWorld::Exists(ColliderId id) const { return _impl->colliders.Find(id) != nullptr; }

BodyId PhysicsWorld::GetBody(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "GetBody");
    return c ? _impl->BodyIdOf(c->body) : BodyId{};
}

void PhysicsWorld::SetLocalPose(ColliderId id, const Pose& pose) {
    ColliderRec* c = _impl->GetCollider(id, "SetLocalPose");
    if (!c) return;
    c->pose = pose;
    if (c->objectInWorld && (c->isTrigger || c->body < 0 || _impl->MotionOf(*c) == BodyType::Static)) {
        btTransform xf = _impl->ColliderTransform(*c);
        c->object->setWorldTransform(xf);
        c->object->setInterpolationWorldTransform(xf);
        _impl->world.updateSingleAabb(c->object.get());
    } else if (c->body >= 0) {
        _impl->RebuildBody(std::uint32_t(c->body));
    }
}

Pose PhysicsWorld::GetLocalPose(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "GetLocalPose");
    return c ? c->pose : Pose{};
}

Pose PhysicsWorld::GetWorldPose(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "GetWorldPose");
    return c ? ToPose(_impl->ColliderTransform(*c)) : Pose{};
}

void PhysicsWorld::SetScale(ColliderId id, glm::vec3 scale) {
    ColliderRec* c = _impl->GetCollider(id, "SetScale");
    if (!c || scale == c->scale) return;
    // Out of the world first: Bullet must not hold the old shape when it is freed.
    if (c->body >= 0) {
        BodyRec& b = _impl->bodies.items[std::size_t(c->body)];
        if (b.inWorld) _impl->world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
        b.rigid->setCollisionShape(&_impl->emptyShape);
        b.compound.reset();
    }
    _impl->RemoveObject(*c);
    _impl->BuildShape(*c, scale);
    _impl->RefreshCollider(id.index);
}

void PhysicsWorld::SetShape(ColliderId id, const Shape& shape) {
    ColliderRec* c = _impl->GetCollider(id, "SetShape");
    if (!c) return;
    if (std::holds_alternative<TriangleMeshShape>(shape) && _impl->MotionOf(*c) != BodyType::Static) {
        LogError("physics: a triangle mesh collider can only be static (collider {} moves)", Describe(id));
        return;
    }
    // Tried on a scratch record first so a bad shape leaves the collider as it was.
    ColliderRec probe;
    probe.desc = shape;
    if (!_impl->BuildShape(probe, c->scale)) return;
    if (c->body >= 0) {
        BodyRec& b = _impl->bodies.items[std::size_t(c->body)];
        if (b.inWorld) _impl->world.removeRigidBody(b.rigid.get());
        b.inWorld = false;
        b.rigid->setCollisionShape(&_impl->emptyShape);
        b.compound.reset();
    }
    _impl->RemoveObject(*c);
    if (c->object) c->object->setCollisionShape(nullptr);
    c->desc = shape;
    c->shape = std::move(probe.shape);
    c->meshData = std::move(probe.meshData);
    c->meshVertices = std::move(probe.meshVertices);
    c->meshIndices = std::move(probe.meshIndices);
    _impl->RefreshCollider(id.index);
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRec* c = _impl->GetCollider(id, "SetEnabled");
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    _impl->RefreshCollider(id.index);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "IsEnabled");
    return c && c->enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderRec* c = _impl->GetCollider(id, "SetTrigger");
    if (!c || c->isTrigger == isTrigger) return;
    c->isTrigger = isTrigger;
    _impl->RefreshCollider(id.index);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "IsTrigger");
    return c && c->isTrigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderRec* c = _impl->GetCollider(id, "SetLayer");
    if (!c || c->layer == layer) return;
    if (!ValidLayer(layer)) {
        LogError("physics: SetLayer with layer {} (0..{})", layer, kLayerCount - 1);
        return;
    }
    c->layer = layer;
    _impl->RefreshCollider(id.index);
}

int PhysicsWorld::GetLayer(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "GetLayer");
    return c ? c->layer : kDefaultLayer;
}

void PhysicsWorld::SetUserData(ColliderId id, std::uint64_t userData) {
    if (ColliderRec* c = _impl->GetCollider(id, "SetUserData")) c->userData = userData;
}

std::uint64_t PhysicsWorld::GetUserData(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "GetUserData");
    return c ? c->userData : 0;
}

void PhysicsWorld::SetMaterial(ColliderId id, const PhysicsMaterial& material) {
    ColliderRec* c = _impl->GetCollider(id, "SetMaterial");
    if (!c) return;
    c->material = material;
    if (c->object) {
        c->object->setFriction(material.friction);
        c->object->setRestitution(material.restitution);
    }
    if (c->body >= 0) {
        BodyRec& b = _impl->bodies.items[std::size_t(c->body)];
        if (!b.children.empty() && b.children.front() == id.index) {
            b.rigid->setFriction(material.friction);
            b.rigid->setRestitution(material.restitution);
        }
    }
}

Bounds PhysicsWorld::GetBounds(ColliderId id) const {
    const ColliderRec* c = _impl->GetCollider(id, "GetBounds");
    if (!c) return {};
    btVector3 lo, hi;
    c->shape->getAabb(_impl->ColliderTransform(*c), lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

// ---- joints -----------------------------------------------------------------

JointId PhysicsWorld::CreateFixedJoint(BodyId body, BodyId connected, glm::vec3 anchor) {
    return _impl->CreateJoint(body, connected, anchor, "CreateFixedJoint",
                              [](btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
                                  -> std::unique_ptr<btTypedConstraint> {
                                  auto weld = std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
                                  // Stiff: the default error correction lets a welded pair sag apart on impacts.
                                  for (int axis = 0; axis < 6; ++axis) {
                                      weld->setParam(BT_CONSTRAINT_STOP_ERP, 0.9f, axis);
                                      weld->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
                                  }
                                  weld->setOverrideNumSolverIterations(40);
                                  return weld;
                              });
}

JointId PhysicsWorld::CreatePointJoint(BodyId body, BodyId connected, glm::vec3 anchor) {
    return _impl->CreateJoint(body, connected, anchor, "CreatePointJoint",
                              [](btRigidBody& a, btRigidBody& b, const btTransform& frameA, const btTransform& frameB)
                                  -> std::unique_ptr<btTypedConstraint> {
                                  auto pin = std::make_unique<btPoint2PointConstraint>(a, b, frameA.getOrigin(),
                                                                                       frameB.getOrigin());
                                  pin->setOverrideNumSolverIterations(20);
                                  return pin;
                              });
}

void PhysicsWorld::SetJointBreakImpulse(JointId id, float impulse) {
    JointRec* j = _impl->joints.Find(id);
    if (!j) {
        LogError("physics: SetJointBreakImpulse on a missing joint {}", Describe(id));
        return;
    }
    if (!(impulse > 0.0f)) {
        LogError("physics: a joint's break impulse must be positive, got {}", impulse);
        return;
    }
    j->constraint->setBreakingImpulseThreshold(std::isfinite(impulse) ? impulse : SIMD_INFINITY);
}

bool PhysicsWorld::IsJointBroken(JointId id) const {
    const JointRec* j = _impl->joints.Find(id);
    if (!j) {
        LogError("physics: IsJointBroken on a missing joint {}", Describe(id));
        return false;
    }
    return !j->constraint->isEnabled();
}

void PhysicsWorld::DestroyJoint(JointId id) {
    JointRec* j = _impl->joints.Find(id);
    if (!j) {
        LogError("physics: DestroyJoint on a missing joint {}", Describe(id));
        return;
    }
    j->constraint->getRigidBodyA().activate(true);
    j->constraint->getRigidBodyB().activate(true);
    _impl->DestroyJointSlot(id.index);
}

bool PhysicsWorld::Exists(JointId id) const { return _impl->joints.Find(id) != nullptr; }

// ---- queries ----------------------------------------------------------------

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t mask, TriggerInteraction triggers) const {
    return RaycastExcept(BodyId{}, origin, direction, maxDistance, mask, triggers);
}

std::optional<PhysicsHit> PhysicsWorld::RaycastExcept(BodyId ignore, glm::vec3 origin, glm::vec3 direction,
                                                      float maxDistance, std::uint32_t mask,
                                                      TriggerInteraction triggers) const {
    if (!UsableDirection(direction, "Raycast") || !(maxDistance > 0.0f)) return std::nullopt;
    Impl::QueryFilter filter{mask, triggers == TriggerInteraction::Collide,
                             ignore.IsValid() ? std::int64_t(ignore.index) : -1};
    std::vector<PhysicsHit> hits;
    _impl->CastRay(ToBt(origin), ToBt(glm::normalize(direction)), ClampDistance(maxDistance), filter, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<PhysicsHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 std::uint32_t mask, TriggerInteraction triggers) const {
    if (!UsableDirection(direction, "RaycastAll") || !(maxDistance > 0.0f)) return {};
    std::vector<PhysicsHit> hits;
    _impl->CastRay(ToBt(origin), ToBt(glm::normalize(direction)), ClampDistance(maxDistance),
                   {mask, triggers == TriggerInteraction::Collide, -1}, true, hits);
    std::sort(hits.begin(), hits.end(), [](const PhysicsHit& l, const PhysicsHit& r) {
        return std::tie(l.distance, l.collider) < std::tie(r.distance, r.collider);
    });
    return hits;
}

std::optional<PhysicsHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, std::uint32_t mask,
                                                   TriggerInteraction triggers) const {
    if (!UsableDirection(direction, "SphereCast") || !(maxDistance > 0.0f)) return std::nullopt;
    if (!(radius > 0.0f)) {
        LogError("physics: SphereCast needs a positive radius, got {}", radius);
        return std::nullopt;
    }
    float length = ClampDistance(maxDistance);
    glm::vec3 dir = glm::normalize(direction);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    Impl::SweepCollector cb(*_impl, {mask, triggers == TriggerInteraction::Collide, -1}, ToBt(dir), false);
    _impl->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.slot) return std::nullopt;
    return _impl->MakeHit(*cb.slot, cb.point, cb.normal, cb.m_closestHitFraction * length);
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::uint32_t mask,
                                                    TriggerInteraction triggers) const {
    if (!(radius > 0.0f)) {
        LogError("physics: OverlapSphere needs a positive radius, got {}", radius);
        return {};
    }
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Impl::OverlapCollector cb(*_impl, {mask, triggers == TriggerInteraction::Collide, -1}, &probe);
    _impl->world.contactTest(&probe, cb);
    std::sort(cb.slots.begin(), cb.slots.end());
    std::vector<ColliderId> out;
    for (std::uint32_t s : cb.slots) out.push_back(_impl->ColliderIdOf(s));
    return out;
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation,
                                                 std::uint32_t mask, TriggerInteraction triggers) const {
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) {
        LogError("physics: OverlapBox needs positive half extents");
        return {};
    }
    btBoxShape box(ToBt(halfExtents));
    box.setMargin(std::min(kBoxMargin, 0.2f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(ToBt(Pose{centre, rotation}));
    Impl::OverlapCollector cb(*_impl, {mask, triggers == TriggerInteraction::Collide, -1}, &probe);
    _impl->world.contactTest(&probe, cb);
    std::sort(cb.slots.begin(), cb.slots.end());
    std::vector<ColliderId> out;
    for (std::uint32_t s : cb.slots) out.push_back(_impl->ColliderIdOf(s));
    return out;
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepCapsule(float radius, float height, glm::vec3 from,
                                                                 glm::vec3 to, BodyId ignore,
                                                                 std::uint32_t mask) const {
    glm::vec3 delta = to - from;
    float length = glm::length(delta);
    if (!(length > 1e-7f)) return std::nullopt;
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(to));
    Impl::QueryFilter filter{mask, false, ignore.IsValid() ? std::int64_t(ignore.index) : -1};
    Impl::SweepCollector cb(*_impl, filter, ToBt(delta / length), true);
    _impl->world.convexSweepTest(&capsule, a, b, cb);
    if (!cb.slot) return std::nullopt;
    SweepHit out;
    out.fraction = cb.m_closestHitFraction;
    out.hit = _impl->MakeHit(*cb.slot, cb.point, cb.normal, out.fraction * length);
    return out;
}

std::optional<glm::vec3> PhysicsWorld::CapsulePenetration(float radius, float height, glm::vec3 centre, BodyId ignore,
                                                          std::uint32_t mask) const {
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    Impl::QueryFilter filter{mask, false, ignore.IsValid() ? std::int64_t(ignore.index) : -1};
    Impl::OverlapCollector cb(*_impl, filter, &probe);
    _impl->world.contactTest(&probe, cb);
    if (cb.deepest >= 0.0f) return std::nullopt;
    return ToGlm(cb.push);
}

// ---- stepping ---------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        LogWarning("physics: Step needs a positive time step, got {}", dt);
        return;
    }
    for (BodyRec& b : _impl->bodies.items) {
        if (!b.alive || !b.inWorld) continue;
        btRigidBody& rb = *b.rigid;
        if (b.type == BodyType::Dynamic) {
            if (rb.isActive()) {
                if (b.linearDamping > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + dt * b.linearDamping));
                if (b.angularDamping > 0)
                    rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + dt * b.angularDamping));
            }
            b.stepLinearVelocity = rb.getLinearVelocity();
            b.stepAngularVelocity = rb.getAngularVelocity();
        } else if (b.type == BodyType::Kinematic && b.pendingMove) {
            // Leaving the interpolation transform behind lets Bullet derive the velocity.
            rb.setWorldTransform(*b.pendingMove);
            b.pendingMove.reset();
            _impl->world.updateSingleAabb(&rb);
            _impl->SyncOwnObjects(b);
        }
    }
    _impl->world.stepSimulation(dt, 0, dt);
    for (BodyRec& b : _impl->bodies.items) {
        if (!b.alive || b.type == BodyType::Static) continue;
        if (b.type == BodyType::Kinematic) {
            b.stepLinearVelocity = b.rigid->getLinearVelocity();
            b.stepAngularVelocity = b.rigid->getAngularVelocity();
        }
        _impl->SyncOwnObjects(b);
    }
    _impl->BuildEvents();
}

const std::vector<ContactEvent>& PhysicsWorld::Events() const { return _impl->events; }

}  // namespace engine
