/*
 * Turns the contact manifolds Bullet holds after a step into enter, stay and exit events. Collect
 * flattens them into _raw, one entry per contact point, turned so that side A has the lower
 * collider id, and sorts by pair key. Update folds each run of equal keys into one pair, then
 * merges those pairs with the ones kept from its previous call. The merge works only because both
 * lists are in the same key order. As _pairs carries over, a skipped or repeated call changes what
 * counts as an enter or an exit.
 */
#include "engine/physics/contact_tracker.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "engine/physics/physics_world_impl.hpp"

namespace engine::physics_detail {

namespace {

// Adds the spin's share at the point to the linear velocity: a body turning at (0, 2, 0) gives a
// point 3 along x from its origin an extra (0, 0, -6). The stored step velocities are used because
// the solver may already have changed the live ones.
btVector3 PointVelocityAtStepStart(const PhysicsRecords& records, std::int64_t bodySlot, const btVector3& point) {
    // A negative slot is a collider without a body, which must not be used as an index; it counts
    // as standing still.
    if (bodySlot < 0) return {0, 0, 0};
    const BodyRec& b = records.bodies.items[std::size_t(bodySlot)];
    if (b.type == BodyType::Static) return {0, 0, 0};
    btVector3 rel = point - records.BodyTransform(b).getOrigin();
    return b.stepLinearVelocity + b.stepAngularVelocity.cross(rel);
}

}  // namespace

void ContactTracker::Collect(const btCollisionDispatcher& dispatcher, const PhysicsRecords& records) {
    _raw.clear();
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            // The lookup takes the contact's index as well as the object, and can come back empty,
            // so both results are tested before they are dereferenced.
            auto ia = records.ColliderAt(*o0, pt.m_index0);
            auto ib = records.ColliderAt(*o1, pt.m_index1);
            if (!ia || !ib) continue;
            const ColliderRec& ca = records.colliders.items[*ia];
            const ColliderRec& cb = records.colliders.items[*ib];
            bool trigger = ca.isTrigger || cb.isTrigger;
            // Triggers need a true overlap; solids count from Bullet's contact margin on.
            if (trigger && pt.getDistance() > 0) continue;
            if (!records.ReportPair(ca, cb, trigger)) continue;
            RawContact rc;
            rc.colliderA = *ia;
            rc.colliderB = *ib;
            rc.point.point = ToGlm(pt.getPositionWorldOnB());
            rc.point.normal = ToGlm(pt.m_normalWorldOnB);
            rc.point.separation = pt.getDistance();
            rc.point.impulse = pt.getAppliedImpulse();
            // Bullet's normal points from its body 1 towards its body 0. When ids 7 and 3 arrive
            // in that order the sides are swapped, so the normal is negated and the point is taken
            // from the other surface. Either way the normal points towards A and the point lies on
            // B.
            if (records.ColliderIdOf(*ib) < records.ColliderIdOf(*ia)) {
                std::swap(rc.colliderA, rc.colliderB);
                rc.point.point = ToGlm(pt.getPositionWorldOnA());
                rc.point.normal = -rc.point.normal;
            }
            const ColliderRec& a = records.colliders.items[rc.colliderA];
            const ColliderRec& b = records.colliders.items[rc.colliderB];
            rc.pair.trigger = trigger;
            rc.pair.a = records.ColliderIdOf(rc.colliderA);
            rc.pair.b = records.ColliderIdOf(rc.colliderB);
            rc.pair.bodyA = records.BodyIdOf(a.body);
            rc.pair.bodyB = records.BodyIdOf(b.body);
            rc.pair.userDataA = a.userData;
            rc.pair.userDataB = b.userData;
            _raw.push_back(rc);
        }
    }
    // Equal keys must end up adjacent for Update's grouping. The sort is stable so that a pair's
    // points keep Bullet's order, which decides the point used for the relative velocity.
    std::stable_sort(_raw.begin(), _raw.end(),
                     [](const RawContact& l, const RawContact& r) { return l.pair.Key() < r.pair.Key(); });
}

void ContactTracker::Update(const btCollisionDispatcher& dispatcher, const PhysicsRecords& records) {
    Collect(dispatcher, records);
    _events.clear();
    _eventPoints.clear();
    std::vector<PairState> current;
    // Offsets into _eventPoints; spans are set once the vector stops growing.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    // The summed contact of one pair; touches runs parallel to current, so index c means the same
    // pair in both.
    struct Touch {
        std::size_t first = 0, count = 0;
        glm::vec3 normal{0.0f}, impulse{0.0f}, relativeVelocity{0.0f};
    };
    std::vector<Touch> touches;
    for (std::size_t i = 0; i < _raw.size();) {
        std::size_t j = i;
        Touch t;
        t.first = _eventPoints.size();
        while (j < _raw.size() && _raw[j].pair.Key() == _raw[i].pair.Key()) {
            // Trigger pairs add no points, so their count stays 0 and their normal, impulse and
            // velocity stay zero.
            if (!_raw[j].pair.trigger) {
                const ContactPoint& p = _raw[j].point;
                _eventPoints.push_back(p);
                t.normal += p.normal;
                t.impulse += p.normal * p.impulse;
            }
            ++j;
        }
        t.count = _eventPoints.size() - t.first;
        if (t.count > 0) {
            // Opposed normals can cancel to zero, and normalizing that would give NaN.
            if (glm::dot(t.normal, t.normal) > 0.0f) t.normal = glm::normalize(t.normal);
            btVector3 at = ToBt(_eventPoints[t.first].point);
            std::int64_t bodyA = records.colliders.items[_raw[i].colliderA].body;
            std::int64_t bodyB = records.colliders.items[_raw[i].colliderB].body;
            // Side A's velocity minus side B's, at the pair's first point only: A falling at 4
            // onto a resting B gives (0, -4, 0).
            t.relativeVelocity = ToGlm(PointVelocityAtStepStart(records, bodyA, at) -
                                       PointVelocityAtStepStart(records, bodyB, at));
        }
        current.push_back(_raw[i].pair);
        touches.push_back(t);
        i = j;
    }

    // Adds one event and one range together, so that both lists share an index. An exit passes no
    // Touch and gets an empty range.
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
        _events.push_back(e);
    };
    auto kind = [](const PairState& s, ContactEventType trigger, ContactEventType collision) {
        return s.trigger ? trigger : collision;
    };
    std::size_t p = 0, c = 0;
    // With P and Q touching before and Q and R now, this emits exit P, stay Q, enter R. The
    // trigger flag is part of the key, so a pair that turns from solid to trigger gives a trigger
    // enter and a collision exit, not a stay.
    while (p < _pairs.size() || c < current.size()) {
        if (c == current.size() || (p < _pairs.size() && _pairs[p].Key() < current[c].Key())) {
            emit(_pairs[p], kind(_pairs[p], ContactEventType::TriggerExit, ContactEventType::CollisionExit), nullptr);
            ++p;
        } else if (p == _pairs.size() || current[c].Key() < _pairs[p].Key()) {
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
    for (std::size_t i = 0; i < _events.size(); ++i)
        _events[i].points = std::span<const ContactPoint>(_eventPoints.data() + ranges[i].first, ranges[i].second);
    _pairs = std::move(current);
}

}  // namespace engine::physics_detail
