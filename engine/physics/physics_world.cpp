/*
 * Filters contacts and queries by layer, trigger flag and motion type, keeps the symmetric layer
 * matrix, and runs the fixed step. Each Bullet object of ours carries its kind in the first user
 * index and its record slot in the second, and that is how the filters get from Bullet back to
 * body and collider records. The matrix feeds pairing, while queries bring their own mask. A step
 * damps velocities and applies pending kinematic moves, lets Bullet simulate, and only then
 * rebuilds the contact events, which read the velocities recorded on the way.
 */
#include "engine/physics/physics_world.hpp"

#include <cmath>

#include "engine/base/log.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

namespace physics_detail {

// ---- ids --------------------------------------------------------------------

BodyRec* PhysicsRecords::GetBody(BodyId id, const char* what) {
    // An id without a live target gives null and a log line naming the operation, so callers must
    // test the result.
    BodyRec* b = bodies.Find(id);
    if (!b) LogError("physics: {} on a missing body {}", what, Describe(id));
    return b;
}

ColliderRec* PhysicsRecords::GetCollider(ColliderId id, const char* what) {
    ColliderRec* c = colliders.Find(id);
    if (!c) LogError("physics: {} on a missing collider {}", what, Describe(id));
    return c;
}

// ---- filtering --------------------------------------------------------------

Category PhysicsRecords::CategoryOf(const btCollisionObject& o) const {
    Category cat;
    // The slot indexes bodies or colliders depending on the kind, so it means nothing until the
    // kind is known.
    int slot = o.getUserIndex2();
    if (o.getUserIndex() == kObjectBody) {
        const BodyRec& b = bodies.items[std::size_t(slot)];
        // A body pairs as one object, so its group and mask stand for all it holds, not for a
        // single collider.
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
        // A collider that is its own Bullet object still names its owning body's slot, negative
        // when it stands alone.
        cat.body = c.body;
    }
    return cat;
}

bool PhysicsRecords::ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const {
    Category ca = CategoryOf(a), cb = CategoryOf(b);
    // A body in slot 3 and its own trigger object both report body 3 and never pair. The >= 0 test
    // keeps two standalone colliders, both negative, from counting as one body.
    if (ca.body >= 0 && ca.body == cb.body) return false;
    // Both directions are tested because a body's group may cover several layers.
    if (!(ca.group & cb.mask) || !(cb.group & ca.mask)) return false;
    if (ca.motion == BodyType::Static && cb.motion == BodyType::Static) return false;
    // Nothing to solve and nothing to report between two non-dynamic solids.
    if (!ca.trigger && !cb.trigger && ca.motion != BodyType::Dynamic && cb.motion != BodyType::Dynamic) return false;
    // What is left has a dynamic side, or a trigger with at least one side that is not static.
    return true;
}

bool PhysicsRecords::ReportPair(const ColliderRec& a, const ColliderRec& b, bool trigger) const {
    // One direction is enough here: these are single layers, and SetLayersCollide writes both
    // halves of the matrix.
    if (!(layerMasks[std::size_t(a.layer)] & Bit(b.layer))) return false;
    BodyType ma = MotionOf(a), mb = MotionOf(b);
    if (trigger) return ma != BodyType::Static || mb != BodyType::Static;
    return ma == BodyType::Dynamic || mb == BodyType::Dynamic;
}

std::optional<std::uint32_t> PhysicsRecords::ColliderAt(const btCollisionObject& o, int child) const {
    int slot = o.getUserIndex2();
    if (o.getUserIndex() == kObjectCollider) return std::uint32_t(slot);
    if (o.getUserIndex() != kObjectBody) return std::nullopt;
    const BodyRec& b = bodies.items[std::size_t(slot)];
    if (b.children.empty()) return std::nullopt;
    // Without a compound there are no child indices to go by, so the first collider stands for the
    // whole body.
    if (!b.compound) return b.children.front();
    if (child < 0 || std::size_t(child) >= b.children.size()) return std::nullopt;
    return b.children[std::size_t(child)];
}

bool PhysicsRecords::ObjectMayPass(const btCollisionObject& o, const QueryFilter& f) const {
    if (o.getUserIndex() != kObjectBody && o.getUserIndex() != kObjectCollider) return false;
    Category cat = CategoryOf(o);
    if (f.ignoreBody >= 0 && cat.body == f.ignoreBody) return false;
    // For a body this is a coarse test on the combined group; ColliderPasses tests the layer of a
    // single collider.
    if (!(cat.group & f.mask)) return false;
    if (cat.trigger && !f.hitTriggers) return false;
    return true;
}

bool PhysicsRecords::ColliderPasses(std::uint32_t slot, const QueryFilter& f) const {
    const ColliderRec& c = colliders.items[slot];
    if (!c.alive || !c.enabled) return false;
    if (!(Bit(c.layer) & f.mask)) return false;
    if (c.isTrigger && !f.hitTriggers) return false;
    if (f.ignoreBody >= 0 && c.body == f.ignoreBody) return false;
    return true;
}

PhysicsHit PhysicsRecords::MakeHit(std::uint32_t slot, const btVector3& point, const btVector3& normal,
                                   float distance) const {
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

}  // namespace physics_detail

using namespace physics_detail;

// ---- construction -----------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // Every layer starts out colliding with every layer, itself included.
    layerMasks.fill(kAllLayers);
    layerNames[kDefaultLayer] = "Default";
    layerNames[kTransparentFXLayer] = "TransparentFX";
    layerNames[kIgnoreRaycastLayer] = "Ignore Raycast";
    layerNames[kWaterLayer] = "Water";
    layerNames[kUILayer] = "UI";
    // Set before the filter is installed, since the filter reaches the records through it.
    pairFilter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    world.setGravity(ToBt(gravity));
    // Static things are refreshed by hand when they move.
    world.setForceUpdateAllAabbs(false);
}

// Removing a constraint touches both bodies it links, so joints leave the world before bodies do.
PhysicsWorld::Impl::~Impl() {
    // The world must let go of everything before the records free it.
    for (JointRec& j : joints.items)
        if (j.alive && j.constraint) world.removeConstraint(j.constraint.get());
    for (ColliderRec& c : colliders.items)
        if (c.objectInWorld) world.removeCollisionObject(c.object.get());
    for (BodyRec& b : bodies.items)
        if (b.inWorld) world.removeRigidBody(b.rigid.get());
    // The records are a base, so they would outlive the Bullet world and the empty
    // shape their bodies point at: free them first, joints to bodies.
    joints = {};
    colliders = {};
    bodies = {};
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()), _alive(std::make_shared<PhysicsWorld*>(this)) {}

// Dropping the owning reference first lets weak tokens from AliveToken expire before _impl is torn
// down.
PhysicsWorld::~PhysicsWorld() { _alive.reset(); }

void PhysicsWorld::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        LogError("physics: SetLayerName on layer {} (0..{})", layer, kLayerCount - 1);
        return;
    }
    _impl->layerNames[std::size_t(layer)] = std::move(name);
}

const std::string& PhysicsWorld::LayerName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return ValidLayer(layer) ? _impl->layerNames[std::size_t(layer)] : kNone;
}

int PhysicsWorld::LayerFromName(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    // Names are not kept unique; with duplicates the lowest layer wins.
    for (int i = 0; i < kLayerCount; ++i)
        if (_impl->layerNames[std::size_t(i)] == name) return i;
    return -1;
}

std::uint32_t PhysicsWorld::Mask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers) {
        // Layers 0 and 4 give 1 | 16 = 17; a bad layer is logged and the rest still count.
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
    // Reading one half is enough as the matrix is symmetric, and an unchanged setting skips the
    // costly rebuild below.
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
    // Only standalone colliders now in the world are re-added; those with a body are left to the
    // rebuild above.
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

// ---- stepping ---------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. A refused
    // step leaves the last event list in place.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        LogWarning("physics: Step needs a positive time step, got {}", dt);
        return;
    }
    for (BodyRec& b : _impl->bodies.items) {
        if (!b.alive || !b.inWorld) continue;
        btRigidBody& rb = *b.rigid;
        if (b.type == BodyType::Dynamic) {
            if (rb.isActive()) {
                // Dividing never reverses the velocity, however large the damping: dt 0.02 with
                // damping 5 divides by 1.1, keeping about 91%.
                if (b.linearDamping > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1.0f + dt * b.linearDamping));
                if (b.angularDamping > 0)
                    rb.setAngularVelocity(rb.getAngularVelocity() / (1.0f + dt * b.angularDamping));
            }
            // Recorded after damping but before the solver runs, so contacts can be told the speed
            // the body came in with.
            b.stepLinearVelocity = rb.getLinearVelocity();
            b.stepAngularVelocity = rb.getAngularVelocity();
        } else if (b.type == BodyType::Kinematic && b.pendingMove) {
            // Leaving the interpolation transform behind lets Bullet derive the velocity.
            rb.setWorldTransform(*b.pendingMove);
            // A move is used up by one step; holding a velocity takes a new target each step.
            b.pendingMove.reset();
            // Needed by hand because the world is told not to refresh the boxes of inactive
            // objects.
            _impl->world.updateSingleAabb(&rb);
            // Objects separate from the rigid body must reach the new pose before this step looks
            // for pairs.
            _impl->SyncOwnObjects(b);
        }
    }
    // Zero substeps makes Bullet take a single step of exactly dt, with no leftover time carried
    // over.
    _impl->world.stepSimulation(dt, 0, dt);
    for (BodyRec& b : _impl->bodies.items) {
        if (!b.alive || b.type == BodyType::Static) continue;
        if (b.type == BodyType::Kinematic) {
            // Bullet derives a kinematic body's velocity during the step, so it can only be read
            // now.
            b.stepLinearVelocity = b.rigid->getLinearVelocity();
            b.stepAngularVelocity = b.rigid->getAngularVelocity();
        }
        _impl->SyncOwnObjects(b);
    }
    // Comes last, as it needs this step's contacts and the velocities stored above.
    _impl->contacts.Update(_impl->dispatcher, *_impl);
}

// The same list is rebuilt by each Step, so copy whatever must outlast the next one.
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return _impl->contacts.Events(); }

}  // namespace engine
