/*
 * Keeps one world's components and its PhysicsWorld server in step with each other. PhysicsStep
 * pushes body, collider and joint changes into the server, steps it, writes poses back to the
 * transforms, checks joints, then delivers contacts. The tracking lists hold handles, so destroyed
 * components read as none and are pruned at the next sync. The pairs remembered in _pairs, set
 * against each step's events, tell enter from stay and exit. Callbacks may destroy or switch off
 * objects, so delivery looks its targets up again as it goes.
 */
#include "engine/physics/physics_system.hpp"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

namespace {

// Layer names for the project; a missing file keeps the server's defaults.
void LoadLayerNames(World& world, PhysicsWorld& server) {
    Content& content = world.GetContent();
    if (!content.Exists("resources/Layers.json")) return;
    auto text = content.ReadText("resources/Layers.json");
    if (!text) return;
    // Measured on the raw text, so the parser is never handed input nested past the limit.
    if (JsonUtility::NestsDeeperThan(*text, JsonUtility::kMaxDepth)) {
        LogError("physics: resources/Layers.json is nested deeper than {} levels; default layer names kept",
                 JsonUtility::kMaxDepth);
        return;
    }
    // With exceptions off, broken JSON gives a discarded value, which is not an array and so ends
    // in the error below.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains("layers")) json = json["layers"];
    if (!json.is_array()) {
        LogError("physics: resources/Layers.json must be a list of layer names");
        return;
    }
    if (json.size() > std::size_t(kLayerCount))
        LogWarning("physics: resources/Layers.json names {} layers; only {} exist", json.size(), kLayerCount);
    // An entry's index is its layer number. Entries past kLayerCount are dropped, and one that
    // isn't a string is skipped, so that layer keeps the name it had.
    for (std::size_t i = 0; i < json.size() && i < std::size_t(kLayerCount); ++i) {
        if (!json[i].is_string()) {
            LogError("physics: layer {} in resources/Layers.json is not a name", i);
            continue;
        }
        server.SetLayerName(int(i), json[i].get<std::string>());
    }
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : _server(std::make_unique<PhysicsWorld>()) {
    LoadLayerNames(world, *_server);
}

PhysicsSystem::~PhysicsSystem() = default;

// Creates the system on first use, which is also when the layer names are read; later calls return
// the same one.
PhysicsSystem& PhysicsSystem::Of(World& world) {
    if (PhysicsSystem* system = world.GetSystem<PhysicsSystem>()) return *system;
    return world.AddSystem(std::make_unique<PhysicsSystem>(world));
}

PhysicsSystem* PhysicsSystem::Find(const World& world) { return world.GetSystem<PhysicsSystem>(); }

// ---- lookups ------------------------------------------------------------------

Collider* PhysicsSystem::ColliderOf(std::uint64_t userData) const {
    if (userData == 0) return nullptr;
    auto it = _colliderById.find(userData);
    return it == _colliderById.end() ? nullptr : it->second.Get();
}

Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
    if (!_server->Exists(id)) return nullptr;
    return ColliderOf(_server->GetUserData(id));
}

Rigidbody* PhysicsSystem::OwnerBodyOf(const Collider& collider) const {
    // Searches from the collider's own object upwards, so the nearest body wins. A body without a
    // valid id is passed over and the search goes on to its ancestors.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        if (auto* rb = t->GetGameObject().GetComponent<Rigidbody>(); rb && rb->Id().IsValid()) return rb;
    }
    return nullptr;
}

// ---- tracking -----------------------------------------------------------------

void PhysicsSystem::Track(Collider& collider) {
    if (collider._tracked) return;
    collider._tracked = true;
    // The instance id is the key because ColliderOf looks up the user data the server hands back,
    // which has to be the same number.
    _colliderById[collider.InstanceId()] = &collider;
    _colliders.emplace_back(&collider);
}

void PhysicsSystem::Track(Rigidbody& body) {
    Handle<Rigidbody> h(&body);
    if (std::find(_bodies.begin(), _bodies.end(), h) == _bodies.end()) _bodies.push_back(h);
}

void PhysicsSystem::Track(Joint& joint) {
    Handle<Joint> h(&joint);
    if (std::find(_joints.begin(), _joints.end(), h) == _joints.end()) _joints.push_back(h);
}

template <typename T>
void PhysicsSystem::Prune(std::vector<Handle<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<T>& h) { return h.IsNone(); }), list.end());
}

void PhysicsSystem::RehomeColliders(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true)) {
        if (!c->InWorld() || c->IsDestroyPending()) continue;
        // Only colliders whose nearest body differs from the stored owner are re-homed; the rest
        // are left alone.
        if (OwnerBodyOf(*c) != c->_owner.Get()) c->Rehome(*this);
    }
}

void PhysicsSystem::WakeTouching(const Collider& collider) {
    const std::uint64_t id = collider.InstanceId();
    // Goes by the pairs remembered from the last delivery. key.a belongs to state.a and key.b to
    // state.b, so with key {4, 9} and id 4 the other side is state.b.
    for (const auto& [key, state] : _pairs) {
        if (key.a != id && key.b != id) continue;
        Collider* other = (key.a == id ? state.b : state.a).Get();
        if (Rigidbody* rb = other ? other->AttachedRigidbody() : nullptr; rb && rb->IsSleeping()) rb->WakeUp();
    }
}

void PhysicsSystem::WakeTouching(const Rigidbody& body) {
    for (const auto& [key, state] : _pairs) {
        Collider* a = state.a.Get();
        Collider* b = state.b.Get();
        Rigidbody* ra = a ? a->AttachedRigidbody() : nullptr;
        Rigidbody* rb = b ? b->AttachedRigidbody() : nullptr;
        if (ra == &body && rb && rb->IsSleeping()) rb->WakeUp();
        if (rb == &body && ra && ra->IsSleeping()) ra->WakeUp();
    }
}

void PhysicsSystem::ColliderDestroyed(Collider& collider) {
    const std::uint64_t id = collider.InstanceId();
    _colliderById.erase(id);
    // The topmost object going with this one: its whole tree dies in this pass, so
    // nothing in it hears about the contacts it loses.
    const Transform* doomed = nullptr;
    // Stops at the first ancestor that is staying. If only the component is removed and its object
    // stays, doomed remains null and no listener is left out on this account.
    for (const Transform* t = &collider.GetTransform(); t && t->GetGameObject().IsDestroyPending(); t = t->Parent())
        doomed = t;
    struct Lost {
        Notice notice;
        bool toA;
    };
    // Collected first and called after the loop: a callback may destroy another collider, which
    // would come back into this function and erase from _pairs during the walk.
    std::vector<Lost> lost;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->first.a != id && it->first.b != id) {
            ++it;
            continue;
        }
        const bool otherIsA = it->first.b == id;
        // An exit is owed only to a side that had its enter, and only during a frame; otherwise
        // the pair is dropped silently.
        if (_inFrame && (otherIsA ? it->second.enteredA : it->second.enteredB)) {
            Notice n;
            n.key = it->first;
            n.phase = Phase::Exit;
            n.a = it->second.a;
            n.b = it->second.b;
            n.relativeVelocity = it->second.relativeVelocity;
            lost.push_back({std::move(n), otherIsA});
        }
        it = _pairs.erase(it);
    }
    for (const Lost& l : lost) {
        Collider* other = (l.toA ? l.notice.a : l.notice.b).Get();
        if (!other || !Live(*other)) continue;
        if (doomed && other->GetTransform().IsChildOf(doomed)) continue;
        Call(l.notice, l.toA, *other, collider);
    }
}

// ---- frame hooks ----------------------------------------------------------------

void PhysicsSystem::BeginFrame(World&) { _inFrame = true; }

void PhysicsSystem::EndFrame(World&) { _inFrame = false; }

void PhysicsSystem::Shutdown(World&) {
    // Cleared along with the pairs, so colliders destroyed later in the teardown send no exits.
    _inFrame = false;
    _pairs.clear();
    _colliders.clear();
    _colliderById.clear();
    _bodies.clear();
    _joints.clear();
}

void PhysicsSystem::PhysicsStep(World&, float dt) {
    // Set here too, so a step run without BeginFrame still reports exits for colliders destroyed
    // in its callbacks.
    _inFrame = true;
    _lastDt = dt;
    // The order matters: the server must see the scene's changes before it moves anything, and
    // contact callbacks run last so that they find transforms already at their new poses.
    SyncTransforms();
    _server->Step(dt);
    WriteBack();
    CheckJoints();
    DeliverContacts();
}

// ---- before the step --------------------------------------------------------------

void PhysicsSystem::SyncTransforms() {
    // Bodies come first and joints last, so that colliders and joints are synced against bodies
    // already brought up to date.
    SyncBodies();
    SyncColliders();
    SyncJoints();
}

void PhysicsSystem::SyncBodies() {
    Prune(_bodies);
    for (const auto& h : _bodies) {
        Rigidbody* rb = h.Get();
        if (rb && rb->Id().IsValid()) rb->Sync(*_server);
    }
}

void PhysicsSystem::SyncColliders() {
    Prune(_colliders);
    // Index loop: a re-made collider may make the controller list grow.
    for (std::size_t i = 0; i < _colliders.size(); ++i) {
        Collider* c = _colliders[i].Get();
        if (c && c->InWorld()) c->SyncPhysics(*this);
    }
}

void PhysicsSystem::SyncJoints() {
    Prune(_joints);
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        if (Joint* j = _joints[i].Get()) j->Refresh(*this);
    }
}

// ---- after the step ---------------------------------------------------------------

void PhysicsSystem::WriteBack() {
    // Parents first: writing a parent moves its children, which then take their own pose.
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (const auto& h : _bodies) {
        Rigidbody* rb = h.Get();
        if (rb && rb->Id().IsValid() && rb->WantsWriteBack()) moved.emplace_back(Depth(rb->GetTransform()), rb);
    }
    if (moved.empty()) return;
    // With a car at depth 0 and a wheel body at depth 1, the car is written first and the wheel
    // after it, so the wheel's own pose is not carried off by its parent. Equal depths keep their
    // tracking order.
    std::stable_sort(moved.begin(), moved.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::unordered_set<const Rigidbody*> written;
    for (auto& [depth, rb] : moved) {
        rb->WriteBack();
        written.insert(rb);
    }
    // Their colliders moved with them, which is no reason to touch the world.
    for (const auto& h : _colliders) {
        Collider* c = h.Get();
        // Accepting the pose keeps the next SyncColliders from taking this move for one made by
        // code. A collider with no owner is never in the set.
        if (c && c->InWorld() && written.count(c->_owner.Get())) c->AcceptTransform();
    }
}

void PhysicsSystem::CheckJoints() {
    for (std::size_t i = 0; i < _joints.size(); ++i) {
        if (Joint* j = _joints[i].Get()) j->CheckBroken(*this);
    }
}

// ---- contacts ---------------------------------------------------------------------

bool PhysicsSystem::Live(const Collider& c) {
    // Tells whether a collider may still receive callbacks. Deliver asks this of the listener, not
    // of the other side, so a listener still hears the exit from an object that was switched off.
    const GameObject& go = c.GetGameObject();
    return c.Enabled() && !c.IsDestroyPending() && go.ActiveInHierarchy() && !go.IsDestroyPending();
}

std::vector<Handle<Component>> PhysicsSystem::Receivers(const Collider& self) {
    std::vector<Handle<Component>> out;
    auto add = [&](const GameObject& go) {
        for (const auto& c : go.Components()) {
            if (c->IsBehaviour()) out.emplace_back(c.get());
        }
    };
    add(self.GetGameObject());
    // The body's object hears its child colliders too; when the collider sits on that same object,
    // the check keeps its components from being called twice.
    if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetGameObject() != &self.GetGameObject())
        add(rb->GetGameObject());
    return out;
}

void PhysicsSystem::DeliverContacts() {
    for (auto& [key, state] : _pairs) state.seen = false;
    std::vector<Notice> exits, current;
    for (const ContactEvent& e : _server->Events()) {
        // Exits are worked out from pairs not seen this step: one component pair can span several
        // server pairs, and the end of one doesn't mean the two have parted.
        if (e.type == ContactEventType::TriggerExit || e.type == ContactEventType::CollisionExit) continue;
        Collider* a = ColliderOf(e.userDataA);
        Collider* b = ColliderOf(e.userDataB);
        if (!a || !b || a == b) continue;
        PairKey key{e.userDataA, e.userDataB, e.IsTrigger()};
        // Putting the lower id first gives one key whichever way round the server reports the two:
        // ids 9 and 4 become {4, 9} with swapped set.
        bool swapped = key.a > key.b;
        if (swapped) std::swap(key.a, key.b);
        auto [it, isNew] = _pairs.try_emplace(key);
        PairState& state = it->second;
        if (state.seen) continue;  // one component pair, several server pairs: the first speaks
        state.seen = true;
        if (isNew) {
            state.a = swapped ? b : a;
            state.b = swapped ? a : b;
        }
        Notice n;
        n.key = key;
        n.phase = isNew ? Phase::Enter : Phase::Stay;
        n.a = state.a;
        n.b = state.b;
        // Event vectors follow the server's order of the two sides; when the sides are swapped
        // they are reversed, so a normal of (0, 1, 0) is stored as (0, -1, 0).
        const float sign = swapped ? -1.0f : 1.0f;
        n.points.assign(e.points.begin(), e.points.end());
        for (ContactPoint& p : n.points) p.normal *= sign;
        n.impulse = e.impulse * sign;
        n.relativeVelocity = e.relativeVelocity * sign;
        // Kept for the exit, which has no event to take a velocity from.
        state.relativeVelocity = n.relativeVelocity;
        current.push_back(std::move(n));
    }
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        Notice n;
        n.key = it->first;
        n.phase = Phase::Exit;
        n.a = it->second.a;
        n.b = it->second.b;
        // Copied because the state is erased below, before Deliver asks which side had its enter.
        n.enteredA = it->second.enteredA;
        n.enteredB = it->second.enteredB;
        n.relativeVelocity = it->second.relativeVelocity;
        exits.push_back(std::move(n));
        it = _pairs.erase(it);
    }
    // Leaving before arriving: a thing moved from one zone to the next hears it in that order.
    for (const Notice& n : exits) Deliver(n);
    // Both loops work on copies, so callbacks that erase pairs don't disturb them.
    for (const Notice& n : current) Deliver(n);
}

void PhysicsSystem::Deliver(const Notice& notice) {
    for (bool sideA : {true, false}) {
        Collider* self = (sideA ? notice.a : notice.b).Get();
        Collider* other = (sideA ? notice.b : notice.a).Get();
        if (!self || !other || !Live(*self)) continue;
        if (notice.phase == Phase::Exit) {
            if (!(sideA ? notice.enteredA : notice.enteredB)) continue;
            Call(notice, sideA, *self, *other);
            continue;
        }
        // Looked up for each side: a callback on side a may have destroyed a collider and, with
        // it, this pair.
        auto it = _pairs.find(notice.key);
        if (it == _pairs.end()) continue;
        bool& entered = sideA ? it->second.enteredA : it->second.enteredB;
        // The flag is set before the call for two reasons: the callback may erase the pair and
        // leave this reference dangling, and if it destroys the other collider, this side must
        // already count as owed an exit.
        if (!entered) {
            // A side that missed its enter (it was switched off then) gets it now.
            entered = true;
            Notice enter = notice;
            enter.phase = Phase::Enter;
            Call(enter, sideA, *self, *other);
        } else {
            Call(notice, sideA, *self, *other);
        }
    }
}

void PhysicsSystem::Call(const Notice& notice, bool sideA, Collider& self, Collider& other) {
    Handle<Collider> otherHandle(&other);
    std::vector<Handle<Component>> receivers = Receivers(self);
    // Tested before each receiver, not once, since an earlier one may have destroyed or
    // deactivated the next.
    auto alive = [](Component* c) {
        return c && !c->IsDestroyPending() && c->GetGameObject().ActiveInHierarchy() &&
               !c->GetGameObject().IsDestroyPending();
    };
    if (notice.key.trigger) {
        for (const auto& h : receivers) {
            Component* c = h.Get();
            Collider* o = otherHandle.Get();
            if (!alive(c) || !o) continue;
            switch (notice.phase) {
                case Phase::Enter: c->OnTriggerEnter(*o); break;
                case Phase::Stay: c->OnTriggerStay(*o); break;
                case Phase::Exit: c->OnTriggerExit(*o); break;
            }
        }
        return;
    }
    Collision collision;
    collision.collider = &other;
    Rigidbody* rb = other.AttachedRigidbody();
    collision.rigidbody = rb;
    GameObject& go = rb ? rb->GetGameObject() : other.GetGameObject();
    collision.gameObject = &go;
    collision.transform = &go.GetTransform();
    // Stored for side a: normals from b to a, impulse on a, velocity of a minus b.
    const float sign = sideA ? 1.0f : -1.0f;
    collision.contacts = notice.points;
    for (ContactPoint& p : collision.contacts) p.normal *= sign;
    collision.impulse = notice.impulse * sign;
    // Comes out as the other's velocity minus the receiver's on both sides: if a moves at 3 along
    // X and b is still, the stored value is 3, a gets -3 and b gets 3.
    collision.relativeVelocity = notice.relativeVelocity * -sign;
    for (const auto& h : receivers) {
        Component* c = h.Get();
        if (!alive(c)) continue;
        switch (notice.phase) {
            case Phase::Enter: c->OnCollisionEnter(collision); break;
            case Phase::Stay: c->OnCollisionStay(collision); break;
            case Phase::Exit: c->OnCollisionExit(collision); break;
        }
    }
}

}  // namespace engine
