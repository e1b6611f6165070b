// Colliders and their shapes; a collider is a child of its body's shape or a
// world object of its own.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/base/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

using namespace physics_detail;

// ---- shapes -----------------------------------------------------------------

bool PhysicsWorld::Impl::BuildShape(ColliderRec& c, const glm::vec3& rawScale) {
    // Builds everything in locals and writes to the record only at the end, so a failure leaves
    // the old shape in place. Sizes use the absolute scale, while hull and mesh points use the
    // signed one and are mirrored by negative values.
    glm::vec3 scale = glm::abs(rawScale);
    // The comparisons are false for NaN, so the sum is also tested: one NaN or infinite component
    // makes it non-finite.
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
        // The margin is capped at a fifth of the thinnest half extent, so a half extent of 0.1
        // allows at most 0.02. Bullet keeps the margin inside the box, so the outer size does not
        // change.
        b->setMargin(std::min(kBoxMargin, 0.2f * std::min({half.x, half.y, half.z})));
        shape = std::move(b);
    } else if (const auto* sphere = std::get_if<SphereShape>(&c.desc)) {
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 with scale (1, 2,
        // 3) gives 1.5.
        float r = sphere->radius * std::max({scale.x, scale.y, scale.z});
        if (!(r > 0.0f)) {
            LogError("physics: sphere radius must be positive");
            return false;
        }
        shape = std::make_unique<btSphereShape>(r);
    } else if (const auto* capsule = std::get_if<CapsuleShape>(&c.desc)) {
        int axis = int(capsule->axis);
        float along = scale[axis];
        // The radius follows the larger of the two scales across the axis; the modulo picks those
        // two axes.
        float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = capsule->radius * across;
        // The height here includes both round ends, while Bullet wants only the straight part.
        // Radius 0.5 and height 2, with scale 2 along the axis and 1 across, give 4 - 1 = 3. A
        // height below the diameter gives 0, which is a sphere.
        float cylinder = std::max(0.0f, capsule->height * along - 2.0f * r);
        if (!(r > 0.0f)) {
            LogError("physics: capsule radius must be positive");
            return false;
        }
        if (capsule->axis == Axis::X) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (capsule->axis == Axis::Z) shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else shape = std::make_unique<btCapsuleShape>(r, cylinder);
    } else if (const auto* hull = std::get_if<ConvexMeshShape>(&c.desc)) {
        // Four points are the fewest that can enclose a volume.
        if (hull->points.size() < 4) {
            LogError("physics: a convex mesh needs at least 4 points, got {}", hull->points.size());
            return false;
        }
        auto h = std::make_unique<btConvexHullShape>();
        // Passing false skips the bounds update for each point; recalcLocalAabb does it once after
        // the loop.
        for (glm::vec3 p : hull->points) h->addPoint(ToBt(p * rawScale), false);
        h->recalcLocalAabb();
        // Drops points that are not corners of the hull. It has to precede
        // initializePolyhedralFeatures, which builds faces from the points that remain.
        h->optimizeConvexHull();
        h->setMargin(kHullMargin);
        h->initializePolyhedralFeatures();
        shape = std::move(h);
    } else if (const auto* mesh = std::get_if<TriangleMeshShape>(&c.desc)) {
        if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) {
            LogError("physics: a triangle mesh needs three indices per triangle, got {}", mesh->indices.size());
            return false;
        }
        // Bullet reads vertices through these indices without a range check, so a bad index has to
        // be caught here.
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
        // Bullet stores these pointers and does not copy the arrays, so both vectors must outlive
        // the shape. Moving a vector hands over its buffer, which keeps the addresses valid when
        // the record takes them.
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
    // Kept with its sign, so SetShape can rebuild with the same mirroring and SetScale can spot an
    // unchanged value.
    c.scale = rawScale;
    return true;
}

// ---- world membership -------------------------------------------------------

void PhysicsWorld::Impl::RemoveObject(ColliderRec& c) {
    // The flag makes repeated calls harmless. The object itself is kept for reuse.
    if (c.objectInWorld) world.removeCollisionObject(c.object.get());
    c.objectInWorld = false;
}

// Puts a collider into the world as its own object, for triggers, static bodies and colliders
// without a body. It is removed and added again even if present, because Bullet takes the filter
// bits only on adding.
void PhysicsWorld::Impl::AddOwnObject(std::uint32_t slot) {
    ColliderRec& c = colliders.items[slot];
    RemoveObject(c);
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    // Set on every call, since the shape may have been replaced since the object was last in the
    // world.
    o.setCollisionShape(c.shape.get());
    btTransform xf = ColliderTransform(c);
    o.setWorldTransform(xf);
    o.setInterpolationWorldTransform(xf);
    o.setUserIndex(kObjectCollider);
    o.setUserIndex2(int(slot));
    o.setFriction(c.material.friction);
    o.setRestitution(c.material.restitution);
    // With this flag Bullet still finds overlaps but does not push anything apart.
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // Solid colliders of a moving body are children of its rigid shape, so what follows a body
    // here is a trigger. It is marked kinematic because its pose is set from outside.
    bool follows = MotionOf(c) != BodyType::Static;
    flags |= follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o.setCollisionFlags(flags);
    // A following trigger stays awake so its pairs are tested every step.
    o.forceActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(&o, int(Bit(c.layer)), int(layerMasks[std::size_t(c.layer)]));
    c.objectInWorld = true;
}

void PhysicsWorld::Impl::RefreshCollider(std::uint32_t slot) {
    ColliderRec& c = colliders.items[slot];
    // A negative index means there is no body. With a body the whole shape is rebuilt, since one
    // collider affects its children, filter bits, material and inertia.
    if (c.body >= 0) {
        RebuildBody(std::uint32_t(c.body));
    } else {
        RemoveObject(c);
        if (c.enabled) AddOwnObject(slot);
    }
}

void PhysicsWorld::Impl::DestroyColliderSlot(std::uint32_t slot, bool rebuildBody) {
    ColliderRec& c = colliders.items[slot];
    RemoveObject(c);
    // The collider leaves the body's list before the rebuild, so the new shape is made without it.
    // A caller that passes false must have detached the body's shape already, as DestroyBody does.
    std::int64_t body = c.body;
    if (body >= 0) {
        auto& list = bodies.items[std::size_t(body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), slot), list.end());
        // The body's shape still points at this collider's shape: rebuild before freeing it.
        if (rebuildBody) RebuildBody(std::uint32_t(body));
    }
    colliders.Release(slot);
}

// ---- PhysicsWorld: colliders ------------------------------------------------

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    BodyRec* body = nullptr;
    // An invalid id asks for a collider that stands alone, whereas an id that names a body which
    // cannot be found is a failure. These checks come before a slot is taken, so only a failed
    // shape has to give one back.
    if (desc.body.IsValid()) {
        body = _impl->GetBody(desc.body, "CreateCollider");
        if (!body) return {};
    }
    if (!ValidLayer(desc.layer)) {
        LogError("physics: collider layer {} is out of range (0..{})", desc.layer, kLayerCount - 1);
        return {};
    }
    // Triggers are included in this ban, because they too would have to follow the moving body.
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
        // The rebuild runs for a disabled collider too, which it skips. A disabled collider
        // without a body simply stays out of the world until SetEnabled.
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
    // A collider that is an object of its own can simply be moved. A child's pose is baked into
    // the body's compound and inertia, so that case needs a rebuild. A disabled collider without a
    // body takes neither path, and AddOwnObject picks up the stored pose later.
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
    if (c->body >= 0) _impl->DetachBodyShape(_impl->bodies.items[std::size_t(c->body)]);
    _impl->RemoveObject(*c);
    // On a refused scale the old shape and scale stay in the record, and the refresh puts the
    // collider back as it was.
    _impl->BuildShape(*c, scale);
    _impl->RefreshCollider(id.index);
}

void PhysicsWorld::SetShape(ColliderId id, const Shape& shape) {
    ColliderRec* c = _impl->GetCollider(id, "SetShape");
    if (!c) return;
    // Asks how the collider moves rather than whether it has a body, so meshes stay possible on
    // static bodies.
    if (std::holds_alternative<TriangleMeshShape>(shape) && _impl->MotionOf(*c) != BodyType::Static) {
        LogError("physics: a triangle mesh collider can only be static (collider {} moves)", Describe(id));
        return;
    }
    // Tried on a scratch record first so a bad shape leaves the collider as it was.
    ColliderRec probe;
    probe.desc = shape;
    // The scratch record is built with the current scale, so the collider's own scale needs no
    // update afterwards.
    if (!_impl->BuildShape(probe, c->scale)) return;
    // The body and the collider's object both hold plain pointers to the old shape, so they let go
    // of it before the assignments below free it.
    if (c->body >= 0) _impl->DetachBodyShape(_impl->bodies.items[std::size_t(c->body)]);
    _impl->RemoveObject(*c);
    // The object may stay unused while the collider is disabled or a child, so its pointer is
    // cleared; AddOwnObject sets the new one.
    if (c->object) c->object->setCollisionShape(nullptr);
    c->desc = shape;
    // The shape is replaced before the mesh arrays, since an old mesh shape reads the old ones.
    // The new shape's pointers survive because the moves keep the buffers where they are.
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
    // On a moving body this switches the collider between child and own object, and so changes the
    // body's mass distribution and contacts.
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
    // The layer enters Bullet as filter bits at the moment of adding, and a moving body holds the
    // union of its children's layers, so changing the field alone would have no effect.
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
    // Friction and restitution can be changed in place, so no rebuild is needed and a sleeping
    // body is not woken.
    if (c->object) {
        c->object->setFriction(material.friction);
        c->object->setRestitution(material.restitution);
    }
    if (c->body >= 0) {
        BodyRec& b = _impl->bodies.items[std::size_t(c->body)];
        // The rigid body carries the material of its first solid child, as chosen in RebuildBody.
        // A change to another child is only stored until a rebuild makes that child the first.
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
    // Computed from the shape and current pose rather than the broad phase, so it also works for a
    // disabled collider. The box follows the world axes and therefore grows when a long shape is
    // turned.
    c->shape->getAabb(_impl->ColliderTransform(*c), lo, hi);
    return {ToGlm(lo), ToGlm(hi)};
}

}  // namespace engine
