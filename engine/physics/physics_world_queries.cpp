// Queries: rays, sphere and capsule sweeps, overlaps.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/base/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_impl.hpp"

namespace engine {

using namespace physics_detail;

namespace {

// ---- rays -------------------------------------------------------------------
// Rays walk the broadphase trees nearest node first and stop at the best hit
// so far; boxes, spheres and capsules are intersected exactly, the rest by Bullet.
struct RayHit {
    // Measured along the unit ray direction, so it is in world units.
    float distance = 0.0f;
    // World space, unit length.
    btVector3 normal{0, 0, 0};
};

struct SingleRayResult : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    // Selects Bullet's GJK-based convex cast for convex shapes instead of its default ray test.
    SingleRayResult() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports only hits nearer than this fraction, so each call replaces a farther one
        // and the last one stored is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

// Entry distance of a ray into a shape; none when it misses or starts inside.
std::optional<RayHit> RayShape(const ColliderRec& c, const btCollisionObject& owner, const btTransform& xf,
                               const btVector3& from, const btVector3& dir, float maxDistance) {
    // The direction must be unit length: the sphere and capsule equations leave out its squared
    // length. The caller has already filtered the collider; owner is needed only by the Bullet
    // fallback.
    const btCollisionShape& shape = *c.shape;
    // The ray is moved into the shape's space instead of the shape into the world. The transform
    // only rotates and translates, so distances found here hold in world space, and only the
    // normal has to be rotated back.
    btVector3 localFrom = xf.invXform(from);
    btVector3 localDir = xf.getBasis().transpose() * dir;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            // Solves t*t + 2bt + cc = 0 for the nearer root. With radius 1, a start at (-3,0,0)
            // and direction +x: b = -3, cc = 8, h = 1, so t = 3 - 1 = 2.
            float b = localFrom.dot(localDir);
            float cc = localFrom.length2() - r * r;
            if (cc <= 0) return std::nullopt;
            float h = b * b - cc;
            if (h < 0) return std::nullopt;
            float t = -b - std::sqrt(h);
            // A negative root means the sphere lies behind the start.
            if (t < 0 || t > maxDistance) return std::nullopt;
            return RayHit{t, xf.getBasis() * ((localFrom + localDir * t) / r)};
        }
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Slab test: t0 is the latest entry and t1 the earliest exit over the three axes, and
            // the ray hits while t0 <= t1. With half extents 1, a start at (-3,0.5,0) and
            // direction +x, only x counts: t0 = 2, t1 = 4, normal (-1,0,0).
            float t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
            int axis = -1;
            float sign = 0;
            for (int a = 0; a < 3; ++a) {
                // Parallel to this pair of faces: dividing would blow up, and the ray either stays
                // between them for its whole length or misses.
                if (std::abs(localDir[a]) < 1e-12f) {
                    if (std::abs(localFrom[a]) > half[a]) return std::nullopt;
                    continue;
                }
                float inv = 1.0f / localDir[a];
                float tn = (-half[a] - localFrom[a]) * inv;
                float tf = (half[a] - localFrom[a]) * inv;
                // Sign of the face being entered: travelling towards + enters through the negative
                // face, and the swap below marks the opposite case.
                float s = -1;
                if (tn > tf) {
                    std::swap(tn, tf);
                    s = 1;
                }
                if (tn > t0) {
                    // The axis entered last is the face actually hit, so its sign becomes the
                    // normal.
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
            // The capsule is treated as all points within r of the segment pa to pb: first the
            // cylinder side, then a sphere at each end, keeping the nearest entry.
            btVector3 pa(0, 0, 0), pb(0, 0, 0);
            pa[cap.getUpAxis()] = -cap.getHalfHeight();
            pb[cap.getUpAxis()] = cap.getHalfHeight();
            btVector3 ba = pb - pa, oa = localFrom - pa;
            float baba = ba.dot(ba), bard = ba.dot(localDir), baoa = ba.dot(oa);
            // Nearest point of the segment to the start, used to reject a start inside. The max
            // keeps the division defined when the half height is 0 and the capsule is just a
            // sphere.
            float along = std::clamp(baoa / std::max(baba, 1e-12f), 0.0f, 1.0f);
            if ((localFrom - (pa + ba * along)).length2() <= r * r) return std::nullopt;
            float best = BT_LARGE_FLOAT;
            float a = baba - bard * bard;
            // a falls to zero when the ray runs along the axis; it cannot enter through the side
            // then, so only the ends are tested.
            if (a > 1e-9f) {
                float b = baba * localDir.dot(oa) - baoa * bard;
                float cc = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
                float h = b * b - a * cc;
                if (h >= 0) {
                    float t = (-b - std::sqrt(h)) / a;
                    // y is the position along the axis scaled by baba, so 0 to baba spans the
                    // segment. Outside that range the infinite cylinder was hit beyond the
                    // capsule's side, and the end spheres decide. With r = 0.5, half height 1 on
                    // y, a start at (-3,0,0) and direction +x: a = 4, b = -12, cc = 35, h = 4, so
                    // t = 2.5 and y = 2 of 4.
                    float y = baoa + t * bard;
                    if (t >= 0 && y > 0 && y < baba) best = t;
                }
            }
            // An end sphere's inner half lies within the cylinder, where the side is entered
            // earlier, so taking the minimum never picks a buried point.
            for (const btVector3& end : {pa, pb}) {
                btVector3 oc = localFrom - end;
                float b = oc.dot(localDir);
                float h = b * b - (oc.length2() - r * r);
                if (h < 0) continue;
                float t = -b - std::sqrt(h);
                if (t >= 0) best = std::min(best, t);
            }
            // With no surface hit, best is still BT_LARGE_FLOAT, so this test also turns a miss
            // into no result.
            if (best > maxDistance) return std::nullopt;
            btVector3 p = localFrom + localDir * best;
            // The normal points from the nearest point of the segment to the hit, which is r away;
            // dividing by r makes it unit length.
            float k = std::clamp((p - pa).dot(ba) / std::max(baba, 1e-12f), 0.0f, 1.0f);
            return RayHit{best, xf.getBasis() * ((p - (pa + ba * k)) / r)};
        }
        default: {
            SingleRayResult result;
            btTransform a(btQuaternion::getIdentity(), from);
            // Bullet answers with a fraction of this segment, so it is multiplied by maxDistance
            // below: 0.25 of 40 is a distance of 10.
            btTransform b(btQuaternion::getIdentity(), from + dir * maxDistance);
            btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&owner), &shape, xf, result);
            // A zero fraction means the ray began in contact, which counts as no hit, like an
            // inside start in the cases above.
            if (!result.m_collisionObject || result.m_closestHitFraction <= 0) return std::nullopt;
            return RayHit{result.m_closestHitFraction * maxDistance, result.normal.normalized()};
        }
    }
}

// Slab test for tree nodes, with reciprocals prepared once by CastRay. Unlike RayShape, a start
// inside counts: enter is clamped to 0, since a node around the origin may hold hits. For a box
// spanning x 2 to 4 and a ray from 0 along +x, enter is 2, and a maxT of 1.5 rejects it.
bool RayBox(const btVector3& from, const btVector3& inv, const btDbvtVolume& box, float maxT, float& enter) {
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

// ---- sweep and overlap callbacks --------------------------------------------

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    const PhysicsRecords& records;
    QueryFilter filter;
    btVector3 direction;
    bool skipLeaving = false;  // the character ignores surfaces it is moving away from
    // Stays empty when nothing acceptable was hit; point and normal mean something only once it is
    // set.
    std::optional<std::uint32_t> slot;
    btVector3 point{0, 0, 0}, normal{0, 0, 0};

    SweepCollector(const PhysicsRecords& r, QueryFilter f, btVector3 dir, bool leaving)
        : records(r), filter(f), direction(dir), skipLeaving(leaving) {}

    // Coarse test on the whole object. A body's shape can hold several colliders, so
    // addSingleResult checks the one actually hit again.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return records.ObjectMayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound shape Bullet puts the child index in m_triangleIndex; ColliderAt maps it
        // back to a collider slot.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        auto hitSlot = records.ColliderAt(*r.m_hitCollisionObject, child);
        // Returning the unchanged fraction drops this hit without shortening the sweep, so
        // colliders behind it are still found.
        if (!hitSlot || !records.ColliderPasses(*hitSlot, filter)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (skipLeaving) {
            // Only a surface facing the motion blocks. Moving along (1,0,0) over a floor with
            // normal (0,1,0) gives 0 and is ignored, while moving straight down gives -1 and hits.
            // Fraction 0 is kept in this mode, so a capsule already in contact cannot push further
            // in.
            if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
        } else if (r.m_hitFraction <= 0) {
            return m_closestHitFraction;  // already overlapping at the start
        }
        m_closestHitFraction = r.m_hitFraction;
        slot = hitSlot;
        // Already in world space, despite its name.
        point = r.m_hitPointLocal;
        normal = n;
        return m_closestHitFraction;
    }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const PhysicsRecords& records;
    QueryFilter filter;
    // The probe object, used to tell which side of a contact is the other collider.
    const btCollisionObject* self = nullptr;
    std::vector<std::uint32_t> slots;
    // Deepest penetration, as the push that moves `self` out.
    btVector3 push{0, 0, 0};
    // Zero or negative: Bullet gives penetration as a negative distance.
    float deepest = 0.0f;

    OverlapCollector(const PhysicsRecords& r, QueryFilter f, const btCollisionObject* s)
        : records(r), filter(f), self(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return records.ObjectMayPass(*static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        float distance = cp.getDistance();
        // Bullet can also report points that are near but still apart; exact touching, at 0,
        // counts as an overlap.
        if (distance > 0) return 0;
        // The probe may come as either object of the pair, so the other object, its child index
        // and the normal's sign all depend on this.
        bool selfIsA = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        auto slot = records.ColliderAt(*other, selfIsA ? index1 : index0);
        if (!slot || !records.ColliderPasses(*slot, filter)) return 0;
        // One collider can yield several contact points but is listed once.
        if (std::find(slots.begin(), slots.end(), *slot) == slots.end()) slots.push_back(*slot);
        if (distance < deepest) {
            // A distance of -0.2 with normal (0,1,0) and the probe as A gives a push of (0,0.2,0).
            deepest = distance;
            // The normal points from B towards A.
            push = (selfIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * -distance;
        }
        return 0;
    }
};

// Every collider the shape overlaps at `pose`, in slot order.
std::vector<ColliderId> OverlapIds(btCollisionWorld& world, const PhysicsRecords& records, btCollisionShape& shape,
                                   const btTransform& pose, QueryFilter filter) {
    // The probe is never added to the world; it only lends its shape and pose to contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector cb(records, filter, &probe);
    world.contactTest(&probe, cb);
    // Contacts arrive in whatever order Bullet visits the objects; sorting makes the result
    // independent of it.
    std::sort(cb.slots.begin(), cb.slots.end());
    std::vector<ColliderId> out;
    for (std::uint32_t s : cb.slots) out.push_back(records.ColliderIdOf(s));
    return out;
}

}  // namespace

// Walks the broadphase trees with an explicit stack, using RayBox to skip nodes and RayShape for
// the colliders in the leaves. Expects a unit direction. In nearest mode best shrinks with each
// hit and prunes the rest; with all set it stays at length, so everything in range is visited and
// each collider adds at most one hit.
void PhysicsWorld::Impl::CastRay(const btVector3& from, const btVector3& dir, float length, const QueryFilter& filter,
                                 bool all, std::vector<PhysicsHit>& out) const {
    btVector3 inv;
    // A large finite value stands in for infinity on axes the ray does not move along: a box face
    // level with the origin then gives 0 * 1e30 = 0 rather than NaN.
    for (int a = 0; a < 3; ++a) inv[a] = std::abs(dir[a]) > 1e-12f ? 1.0f / dir[a] : std::copysign(1e30f, dir[a]);
    float best = length;
    auto consider = [&](std::uint32_t slot, const btCollisionObject& owner, const btTransform& xf) {
        if (!ColliderPasses(slot, filter)) return;
        // Passing best as the range lets RayShape reject anything farther than the current hit.
        auto hit = RayShape(colliders.items[slot], owner, xf, from, dir, all ? length : best);
        if (!hit) return;
        PhysicsHit h = MakeHit(slot, from + dir * hit->distance, hit->normal, hit->distance);
        if (all) {
            out.push_back(h);
        } else if (hit->distance <= best) {
            // An equal distance also replaces the stored hit, so on a tie the collider visited
            // later wins.
            best = hit->distance;
            out.assign(1, h);
        }
    };
    // Reused between calls to avoid allocating. It belongs to the world even though this method is
    // const, so two casts on the same world must not run at once.
    auto& stack = rayStack;
    // Bullet's dynamic broadphase keeps two trees; best carries over, so a hit in the first prunes
    // the second.
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        float enter = 0;
        if (RayBox(from, inv, tree.m_root->volume, best, enter)) stack.emplace_back(tree.m_root, enter);
        while (!stack.empty()) {
            auto [node, nodeEnter] = stack.back();
            stack.pop_back();
            // best may have shrunk since this node was pushed.
            if (nodeEnter > best) continue;
            if (node->isinternal()) {
                float e0 = 0, e1 = 0;
                bool h0 = RayBox(from, inv, node->childs[0]->volume, best, e0);
                bool h1 = RayBox(from, inv, node->childs[1]->volume, best, e1);
                // Nearer child on top of the stack.
                if (h0 && h1 && e0 < e1) {
                    // Visiting the nearer child first tends to find a close hit early, which then
                    // prunes the farther one.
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
            // A leaf's box is only a bound, so reaching it is not yet a hit; filtering here saves
            // the exact tests.
            if (!ObjectMayPass(object, filter)) continue;
            if (object.getUserIndex() == kObjectCollider) {
                // The object is a single collider, and user index 2 is its slot.
                consider(std::uint32_t(object.getUserIndex2()), object, object.getWorldTransform());
            } else {
                const BodyRec& b = bodies.items[std::size_t(object.getUserIndex2())];
                // A body's solid colliders share one Bullet object. Each is tested on its own,
                // placed by the body's transform times its local pose, so filter and hit apply to
                // the collider and not the whole body.
                for (std::uint32_t ci : b.children)
                    consider(ci, object, BodyTransform(b) * ToBt(colliders.items[ci].pose));
            }
        }
    }
}

// ---- PhysicsWorld: queries --------------------------------------------------

std::optional<PhysicsHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t mask, TriggerInteraction triggers) const {
    // A default id is not valid, so no body is ignored.
    return RaycastExcept(BodyId{}, origin, direction, maxDistance, mask, triggers);
}

std::optional<PhysicsHit> PhysicsWorld::RaycastExcept(BodyId ignore, glm::vec3 origin, glm::vec3 direction,
                                                      float maxDistance, std::uint32_t mask,
                                                      TriggerInteraction triggers) const {
    // The negated comparison also catches a NaN distance. A range that is not positive yields no
    // hit without logging, unlike a bad direction.
    if (!UsableDirection(direction, "Raycast") || !(maxDistance > 0.0f)) return std::nullopt;
    QueryFilter filter{mask, triggers == TriggerInteraction::Collide,
                             ignore.IsValid() ? std::int64_t(ignore.index) : -1};
    std::vector<PhysicsHit> hits;
    // Normalizing makes the returned distance a length in world units, whatever the length of the
    // direction passed in.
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
        // Hits arrive in tree order; the collider id breaks ties so that equal distances sort the
        // same way each time.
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
    // With skipLeaving false, a collider the sphere already overlaps at the origin is not
    // reported.
    SweepCollector cb(*_impl, {mask, triggers == TriggerInteraction::Collide, -1}, ToBt(dir), false);
    _impl->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.slot) return std::nullopt;
    // The distance is how far the sphere's centre travels before contact, not how far away the
    // contact point is: a fraction of 0.25 over 20 gives 5.
    return _impl->MakeHit(*cb.slot, cb.point, cb.normal, cb.m_closestHitFraction * length);
}

std::vector<ColliderId> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, std::uint32_t mask,
                                                    TriggerInteraction triggers) const {
    if (!(radius > 0.0f)) {
        LogError("physics: OverlapSphere needs a positive radius, got {}", radius);
        return {};
    }
    btSphereShape sphere(radius);
    return OverlapIds(_impl->world, *_impl, sphere, btTransform(btQuaternion::getIdentity(), ToBt(centre)),
                      {mask, triggers == TriggerInteraction::Collide, -1});
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(glm::vec3 centre, glm::vec3 halfExtents, glm::quat rotation,
                                                 std::uint32_t mask, TriggerInteraction triggers) const {
    if (!(halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f)) {
        LogError("physics: OverlapBox needs positive half extents");
        return {};
    }
    btBoxShape box(ToBt(halfExtents));
    // The margin is capped at a fifth of the thinnest half extent: 0.1 gives 0.02, while 1.0 keeps
    // the full 0.04. Changing it leaves the outer size of the box as it was.
    box.setMargin(std::min(kBoxMargin, 0.2f * std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
    return OverlapIds(_impl->world, *_impl, box, ToBt(Pose{centre, rotation}),
                      {mask, triggers == TriggerInteraction::Collide, -1});
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepCapsule(float radius, float height, glm::vec3 from,
                                                                 glm::vec3 to, BodyId ignore,
                                                                 std::uint32_t mask) const {
    glm::vec3 delta = to - from;
    float length = glm::length(delta);
    // Too short a move has no usable direction, and delta / length below would break down; NaN
    // ends here too.
    if (!(length > 1e-7f)) return std::nullopt;
    // Bullet's capsule height runs between the cap centres, so both radii come off: 1.8 tall with
    // radius 0.3 gives 1.2. A height below two radii becomes a sphere.
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    btTransform a(btQuaternion::getIdentity(), ToBt(from));
    btTransform b(btQuaternion::getIdentity(), ToBt(to));
    // Triggers never block this sweep.
    QueryFilter filter{mask, false, ignore.IsValid() ? std::int64_t(ignore.index) : -1};
    SweepCollector cb(*_impl, filter, ToBt(delta / length), true);
    _impl->world.convexSweepTest(&capsule, a, b, cb);
    if (!cb.slot) return std::nullopt;
    SweepHit out;
    // Fraction of the way from `from` to `to` at which the capsule makes contact.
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
    QueryFilter filter{mask, false, ignore.IsValid() ? std::int64_t(ignore.index) : -1};
    OverlapCollector cb(*_impl, filter, &probe);
    _impl->world.contactTest(&probe, cb);
    // Mere touching leaves deepest at 0 and needs no push.
    if (cb.deepest >= 0.0f) return std::nullopt;
    // Resolves only the deepest contact; with several overlaps, others may remain after moving by
    // this much.
    return ToGlm(cb.push);
}

}  // namespace engine
