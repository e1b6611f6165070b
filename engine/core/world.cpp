/*
 * Owns the game objects of a world and drives them through activation, disabling and destruction.
 * Objects sit in numbered slots whose generation changes on release, and handles look themselves
 * up through a process-wide registry of worlds. New objects enter a scene's root list and then
 * wake through RefreshActive, which walks down the hierarchy. Destroy only queues; FlushDestroys
 * later runs the callbacks and frees the memory. Callbacks may change the world while it is being
 * walked, so many loops work on copies, indices or handles.
 */
#include "engine/core/world.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/prefs/pref_store.hpp"

namespace engine {

// ---- world registry: handles resolve through their own world ----

namespace {
struct Registry {
    // Entry 0 is a permanent null, so a default key with world 0 resolves to nothing.
    std::vector<World*> worlds{nullptr};  // by serial; serials are never reused
    std::vector<std::uint32_t> liveOrder;  // for Current()
};
Registry& Worlds() {
    static Registry r;
    return r;
}
}  // namespace

// A handle resolves only if its world still lives, the slot exists and the generation matches. An
// object stored with generation 1 leaves its slot at 2 when released, and the next occupant gets
// 3, so the old handle never reaches the newcomer.
Object* handle_detail::Resolve(std::uint32_t world, std::uint32_t slot, std::uint32_t generation) {
    auto& r = Worlds();
    if (world >= r.worlds.size()) return nullptr;
    World* w = r.worlds[world];
    if (!w || slot >= w->_slots.size()) return nullptr;
    const auto& s = w->_slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

handle_detail::Key handle_detail::KeyOf(const Object* object) {
    if (!object->_world || object->_slot == 0) return {};
    return {object->_world->_serial, object->_slot, object->_generation};
}

// The most recently created world that is still alive, or null when there is none.
World* World::Current() {
    auto& r = Worlds();
    return r.liveOrder.empty() ? nullptr : r.worlds[r.liveOrder.back()];
}

// ---- construction ----

World::World(WorldOptions options) : _dataDir(std::move(options.dataDir)) {
    auto& r = Worlds();
    _serial = static_cast<std::uint32_t>(r.worlds.size());
    r.worlds.push_back(this);
    r.liveOrder.push_back(_serial);
    // Reserved before anything registers: the rest of the code reads slot 0 as "not registered",
    // so no object may ever receive it.
    _slots.emplace_back();  // slot 0 means "none"
    _prefs = options.prefs ? std::move(options.prefs) : PrefStore::OpenInMemory();
    _content = std::make_unique<Content>(*this, options.contentDir);
    _persistentScene = NewSceneRecord("DontDestroyOnLoad", "", -1);
    _templateScene = NewSceneRecord("Templates", "", -1);
    _activeScene = NewSceneRecord("Untitled", "", -1);
}

World::~World() {
    _tearingDown = true;
    // Routines stop first, so none resumes against objects that are being torn down.
    _scheduler.StopEverything();
    // Everything goes, as at the end of the run: disable, then destroy, root by root.
    for (auto& rec : _scenes) {
        for (GameObject* go : LiveRoots(rec)) DestroyNow(*go);
    }
    // Systems shut down after the objects, whose OnDisable and OnDestroy may still call on them.
    for (std::size_t i = 0; i < _systems.size(); ++i) _systems[i]->Shutdown(*this);
    _systems.clear();
    _content.reset();
    if (_prefs) _prefs->Save();
    auto& r = Worlds();
    // Cleared last, so handles keep resolving during the callbacks above. The entry stays as null
    // and its serial is not given out again.
    r.worlds[_serial] = nullptr;
    // Removed by value because worlds need not end in the reverse order of their creation.
    r.liveOrder.erase(std::remove(r.liveOrder.begin(), r.liveOrder.end(), _serial), r.liveOrder.end());
}

void World::Register(Object& o) {
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    auto& s = _slots[index];
    s.generation++;
    s.object = &o;
    o._world = this;
    o._slot = index;
    o._generation = s.generation;
}

void World::Unregister(Object& o) {
    // Slot 0 marks an object already released or taken over, which makes a second call harmless
    // and keeps the slot from entering the free list twice.
    if (o._slot == 0) return;
    auto& s = _slots[o._slot];
    s.object = nullptr;
    s.generation++;  // every handle to it now reads as none
    _freeSlots.push_back(o._slot);
    o._slot = 0;
}

// Puts next behind old's slot without touching the generation, so existing handles to old now lead
// to next. Clearing old's slot turns its later Unregister into a no-op.
void World::TakeOverSlot(Object& old, Object& next) {
    next._world = this;
    next._slot = old._slot;
    next._generation = old._generation;
    if (old._slot != 0) _slots[old._slot].object = &next;
    old._slot = 0;
}

// ---- objects ----

GameObject* World::NewObject(std::string name, int sceneHandle, bool isTemplate) {
    auto owned = std::make_unique<GameObject>();
    GameObject* go = owned.get();
    go->_name = std::move(name);
    go->_scene = sceneHandle;
    go->_isTemplate = isTemplate;
    Register(*go);
    // Ownership moves into the slot once Register has chosen one; DestroyNow takes it back out.
    _slots[go->_slot].owned = std::move(owned);
    auto t = std::make_unique<Transform>();
    go->_transform = t.get();
    t->_gameObject = go;
    Register(*t);
    go->_components.push_back(std::move(t));
    AddRoot(*go);
    return go;
}

GameObject* World::CreateObject(std::string name) { return CreateObject(std::move(name), GetActiveScene()); }

GameObject* World::CreateObject(std::string name, Scene scene) {
    SceneRecord* rec = FindScene(scene.Handle());
    // An unknown or unloading scene falls back to the active one.
    if (!rec || rec->unloading) rec = FindScene(_activeScene);
    if (!rec || rec->unloading) {
        // Made by a callback while its scene unloads: it goes into a fresh empty scene
        // rather than into one about to vanish.
        _activeScene = NewSceneRecord("Untitled", "", -1);
        rec = FindScene(_activeScene);
    }
    GameObject* go = NewObject(std::move(name), rec->handle, rec->handle == _templateScene);
    RefreshActive(*go, true);
    return go;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // A parent decides the scene. Without one the copy joins the original's scene, except that
    // copies of templates go to the active scene, since objects in the template scene are not
    // meant to run.
    const int scene = parent ? parent->GetGameObject()._scene
                             : (original._scene == _templateScene ? _activeScene : original._scene);
    const Transform& src = original.GetTransform();
    // Only position and rotation are taken from the original's world pose; the scale is not set
    // here.
    return SceneLoader::Clone(*this, original, parent, scene, [&](GameObject& copy) {
        if (worldPositionStays) {
            copy.GetTransform().SetPosition(src.Position());
            copy.GetTransform().SetRotation(src.Rotation());
        }
    });
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                               Transform* parent) {
    const int scene = parent ? parent->GetGameObject()._scene
                             : (original._scene == _templateScene ? _activeScene : original._scene);
    return SceneLoader::Clone(*this, original, parent, scene, [&](GameObject& copy) {
        copy.GetTransform().SetPosition(position);
        copy.GetTransform().SetRotation(rotation);
    });
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->_world != this || object->_slot == 0) return;
    // Only a handle and a due time are stored, so an object destroyed earlier by other means is
    // skipped when the time comes. The pending flag stays clear until then.
    if (delaySeconds > 0.f) {
        _delayedDestroys.push_back({Handle<Object>(object), _time.time + delaySeconds});
        return;
    }
    if (auto* t = dynamic_cast<Transform*>(object)) {
        LogError("Destroying the transform component is not allowed; destroy the game object instead ('{}')",
                 t->Name());
        return;
    }
    // The flag keeps an object from being queued twice.
    if (object->_destroyPending) return;
    object->_destroyPending = true;
    _pendingDestroys.emplace_back(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object.GetTransform().Root()->GetGameObject();
    if (root != &object) LogWarning("DontDestroyOnLoad only works for root objects; moving root '{}'", root->Name());
    if (root->_scene == _persistentScene) return;
    // The order matters: RemoveRoot finds the list through the object's current scene and AddRoot
    // through the new one, so the scene must change between them.
    RemoveRoot(*root);
    SetSceneRecursive(*root, _persistentScene);
    AddRoot(*root);
}

void World::SetSceneRecursive(GameObject& go, int scene) {
    go._scene = scene;
    for (Transform* c : go._transform->_children) SetSceneRecursive(c->GetGameObject(), scene);
}

void World::AddRoot(GameObject& go) {
    if (go._transform->_parent) return;
    if (auto* rec = FindScene(go._scene)) {
        go._rootIndex = static_cast<std::int32_t>(rec->roots.size());
        rec->roots.push_back(&go);
    }
}

// Removes a root in constant time in the usual case by leaving a null in its place, so other roots
// keep their index. From [A, B, C], removing B gives [A, null, C] with one hole; removing C then
// pops C and the hole, leaving [A] and none.
void World::RemoveRoot(GameObject& go) {
    const std::int32_t index = go._rootIndex;
    go._rootIndex = -1;
    SceneRecord* rec = FindScene(go._scene);
    if (!rec || index < 0) return;
    auto& r = rec->roots;
    const auto i = static_cast<std::size_t>(index);
    // The stored index is used only if the list still holds this object there.
    if (i >= r.size() || r[i] != &go) return;
    if (i + 1 == r.size()) {
        // The newest root (an object a loader just parented): no hole at all.
        r.pop_back();
        while (!r.empty() && !r.back()) {
            r.pop_back();
            --rec->rootHoles;
        }
        return;
    }
    r[i] = nullptr;
    ++rec->rootHoles;
    // Compacts once holes fill at least half the list, and not below 16: 16 holes in 32 entries
    // are squeezed out, 16 in 40 are left.
    if (rec->rootHoles >= 16 && rec->rootHoles * 2 >= r.size()) CompactRoots(*rec);
}

void World::CompactRoots(SceneRecord& rec) {
    if (rec.rootHoles == 0) return;
    std::size_t out = 0;
    // Compacting in place is possible because out never passes the read position, so no unread
    // entry is overwritten. Order is kept, and each moved root gets its new index.
    for (GameObject* go : rec.roots) {
        if (!go) continue;
        go->_rootIndex = static_cast<std::int32_t>(out);
        rec.roots[out++] = go;
    }
    rec.roots.resize(out);
    rec.rootHoles = 0;
}

// Returns a copy without the holes, so the caller can destroy or move roots while going through
// it.
std::vector<GameObject*> World::LiveRoots(const SceneRecord& rec) {
    std::vector<GameObject*> out;
    out.reserve(rec.roots.size() - rec.rootHoles);
    for (GameObject* go : rec.roots)
        if (go) out.push_back(go);
    return out;
}

// ---- lifecycle ----

void World::AwakeComponent(Component& c) {
    if (c._awoken || !c.IsBehaviour()) {
        c._awoken = true;
        return;
    }
    // Set before the call, so an Awake that leads back here does not run a second time.
    c._awoken = true;
    c.Awake();
}

void World::ActivateComponent(Component& c) {
    // Awake then OnEnable, per component, as each is reached.
    AwakeComponent(c);
    // Checked again because Awake may have destroyed the component or switched its object off.
    if (c._destroyPending || c._gameObject->_destroyPending || !c._gameObject->_activeInHierarchy) return;
    if (c._enabled) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
    if (c._enableCalled || !c.IsBehaviour()) return;
    // Pairs OnEnable with OnDisable: DisableComponent acts only while this is set, and a repeated
    // enable returns early.
    c._enableCalled = true;
    AddToLists(c);
    // Start is queued on the first enable only; later ones find it queued or done.
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _pendingStarts.emplace_back(&c);
    }
    c.OnEnable();
}

// True when go itself, or an object below it, is in the middle of switching off.
bool World::IsBeingDeactivated(const GameObject& go) const {
    for (const GameObject* d : _deactivating)
        if (d == &go || d->GetTransform().IsChildOf(&go.GetTransform())) return true;
    return false;
}

void World::DisableComponent(Component& c) {
    if (!c._enableCalled) return;
    c._enableCalled = false;
    RemoveFromLists(c);
    c.OnDisable();
}

// Brings the object and those below it in line with parentActive and its own flag, running
// callbacks on the way. If the result is unchanged, the subtree is left alone. Templates stay
// inactive whatever their flags say.
void World::RefreshActive(GameObject& go, bool parentActive) {
    const bool now = parentActive && go._activeSelf && !go._isTemplate;
    if (now == go._activeInHierarchy) {
        return;
    }
    // Set before any callback, because ActivateComponent reads it and a nested call compares
    // against it.
    go._activeInHierarchy = now;
    // While its components hear OnDisable, the object may not be switched back on
    // (see GameObject::SetActive).
    struct Deactivating {
        std::vector<GameObject*>& list;
        bool on;
        ~Deactivating() {
            if (on) list.pop_back();
        }
    } deactivating{_deactivating, !now};
    if (!now) _deactivating.push_back(&go);
    if (now) {
        // Index loop: a component's Awake may add components to this object.
        for (std::size_t i = 0; i < go._components.size(); ++i) {
            Component& c = *go._components[i];
            if (c._destroyPending) continue;
            ActivateComponent(c);
            if (!go._activeInHierarchy) return;  // a callback deactivated the object again
        }
    } else {
        for (std::size_t i = 0; i < go._components.size(); ++i) {
            Component& c = *go._components[i];
            DisableComponent(c);
            // Deactivation stops the object's routines (disabling a component does not).
            _scheduler.StopAll(c.InstanceId());
        }
    }
    // A copy, since callbacks may reparent or add children during the walk.
    auto children = go._transform->_children;
    for (Transform* child : children) {
        // A child's callback switched this object off again; the nested call has dealt with the
        // children, so activation ends here.
        if (!go._activeInHierarchy && now) return;
        RefreshActive(child->GetGameObject(), go._activeInHierarchy);
    }
}

void Component::SetEnabled(bool enabled) {
    if (!IsBehaviour() || _enabled == enabled) return;
    _enabled = enabled;
    // On an inactive object only the flag changes; ActivateComponent reads it when the object is
    // switched on.
    if (!_gameObject->ActiveInHierarchy() || IsDestroyPending()) return;
    World& w = GetWorld();
    if (enabled) {
        // A callback can enable a component that activation has not reached yet, and Awake must
        // still come before OnEnable.
        if (!_awoken) w.AwakeComponent(*this);
        w.EnableComponent(*this);
    } else {
        w.DisableComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy(); }

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }
const std::string& Component::Tag() const { return _gameObject->Tag(); }
bool Component::CompareTag(std::string_view tag) const { return _gameObject->CompareTag(tag); }
// A component has no name of its own: naming it renames its game object.
std::string& Component::NameStorage() { return _gameObject->_name; }
const std::string& Component::NameStorage() const { return _gameObject->_name; }

const std::string& Object::Name() const { return NameStorage(); }
void Object::SetName(std::string name) { NameStorage() = std::move(name); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!_gameObject->ActiveInHierarchy() || IsDestroyPending()) {
        LogError("Coroutine couldn't be started because the game object '{}' is inactive", Name());
        return {};
    }
    // OnDisable of an object being destroyed runs while it is still active: a
    // routine started there would run its body up to the first wait and then die.
    for (const Transform* t = &_gameObject->GetTransform(); t; t = t->Parent()) {
        if (t->GetGameObject().IsDestroyPending()) {
            LogError("Coroutine couldn't be started because the game object '{}' is being destroyed", Name());
            return {};
        }
    }
    return GetWorld()._scheduler.Start(std::move(routine), InstanceId());
}

void Component::StopCoroutine(RoutineHandle handle) { GetWorld()._scheduler.Stop(handle); }
void Component::StopAllCoroutines() { GetWorld()._scheduler.StopAll(InstanceId()); }

// ---- destruction ----

void World::DestroyComponentNow(Component& c) {
    GameObject& go = *c._gameObject;
    DisableComponent(c);
    _scheduler.StopAll(c.InstanceId());
    if (c._awoken && c.IsBehaviour()) c.OnDestroy();
    c.EndLifetimeFromWorld();
    Unregister(c);
    auto& comps = go._components;
    auto it = std::find_if(comps.begin(), comps.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != comps.end()) comps.erase(it);
}

// Destroys an object with all below it: OnDisable for its components, then OnDestroy, then the
// children, and finally the memory. parentGoing is true for children reached through this
// recursion, whose parent's loop takes them off the list itself.
void World::DestroyNow(GameObject& go, bool parentGoing) {
    go._destroyPending = true;
    // Children go with their parent; the parent's callbacks run first.
    for (std::size_t i = 0; i < go._components.size(); ++i) {
        Component& c = *go._components[i];
        DisableComponent(c);
        _scheduler.StopAll(c.InstanceId());
    }
    // Cleared between the two loops, so OnDisable still sees the object active and OnDestroy sees
    // it inactive.
    go._activeInHierarchy = false;
    for (std::size_t i = 0; i < go._components.size(); ++i) {
        Component& c = *go._components[i];
        c._destroyPending = true;
        if (c._awoken && c.IsBehaviour()) c.OnDestroy();
    }
    // Each child leaves the list as it goes: a later child's OnDestroy that walks
    // the world must not reach an elder sibling that is already freed.
    auto children = go._transform->_children;
    for (Transform* child : children) {
        DestroyNow(child->GetGameObject(), true);
        auto& list = go._transform->_children;
        list.erase(std::remove(list.begin(), list.end(), child), list.end());
    }
    go._transform->_children.clear();
    // Detach from the hierarchy.
    if (Transform* p = go._transform->_parent) {
        if (!parentGoing) {
            auto& sib = p->_children;
            sib.erase(std::remove(sib.begin(), sib.end(), go._transform), sib.end());
        }
        go._transform->_parent = nullptr;
    } else {
        RemoveRoot(go);
    }
    for (auto& c : go._components) {
        c->EndLifetimeFromWorld();
        Unregister(*c);
    }
    go.EndLifetimeFromWorld();
    // Unregister resets the slot number, so it is saved first. The owner is held in a local so
    // that go stays valid through Unregister and is freed at the very end.
    std::uint32_t slot = go._slot;
    auto owned = std::move(_slots[slot].owned);
    Unregister(go);
    owned.reset();
}

void World::FlushDestroys() {
    for (auto it = _delayedDestroys.begin(); it != _delayedDestroys.end();) {
        if (_time.time >= it->at) {
            // Due targets join the pending queue and are destroyed by the loop below in this same
            // call.
            if (Object* o = it->target.Get()) Destroy(o);
            it = _delayedDestroys.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; those go in this same pass.
    while (!_pendingDestroys.empty()) {
        // Moved out so that callbacks can append to an empty queue; the outer loop repeats until
        // no new entries arrive.
        auto batch = std::move(_pendingDestroys);
        _pendingDestroys.clear();
        for (auto& h : batch) {
            Object* o = h.Get();
            // The object may have gone already with a parent or owner earlier in the batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
        }
    }
    CompactLists();
}

// ---- finds ----

void World::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        if (!includeInactive && !go.ActiveInHierarchy()) return;
        fn(go);
        for (Transform* c : go.GetTransform().Children()) walk(c->GetGameObject());
    };
    for (const auto& rec : _scenes) {
        if (rec.handle == _templateScene || (!rec.loaded && rec.handle != _persistentScene)) continue;
        for (GameObject* go : LiveRoots(rec)) walk(*go);
    }
}

GameObject* World::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        auto slash = name.find('/');
        // "Car/Body/Door_L" splits into the root name "Car" and the path "Body/Door_L". If one
        // root named "Car" lacks that path, the next one of that name is tried.
        auto rootName = name.substr(0, slash);
        GameObject* found = nullptr;
        ForEachObject(
            [&](GameObject& go) {
                if (found || go.GetTransform().Parent() || go.Name() != rootName) return;
                if (Transform* t = go.GetTransform().Find(name.substr(slash + 1)))
                    if (t->GetGameObject().ActiveInHierarchy()) found = &t->GetGameObject();
            },
            false);
        return found;
    }
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            // The first match in walk order wins; the walk runs on, but later matches are ignored.
            if (!found && go.Name() == name) found = &go;
        },
        false);
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject& go) {
            if (!found && go.CompareTag(tag)) found = &go;
        },
        false);
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject& go) {
            if (go.CompareTag(tag)) out.push_back(&go);
        },
        false);
    return out;
}

// ---- application ----

void World::CallOnAll(const std::function<void(Component&)>& fn) {
    // Targets are gathered before any is called, so callbacks are free to change the hierarchy.
    // The handles skip components destroyed by an earlier callback.
    std::vector<Handle<Component>> targets;
    ForEachObject(
        [&](GameObject& go) {
            // Starts at 1 to pass over the transform at index 0.
            for (std::size_t i = 1; i < go._components.size(); ++i) {
                Component& c = *go._components[i];
                if (c._awoken && c._enabled && !c._destroyPending) targets.emplace_back(&c);
            }
        },
        false);
    for (auto& h : targets)
        if (Component* c = h.Get()) fn(*c);
}

void World::ApplicationPause(bool paused) {
    CallOnAll([&](Component& c) { c.OnApplicationPause(paused); });
    // The store writes itself when the application goes to the background.
    if (paused) _prefs->Save();
}

void World::ApplicationFocus(bool focused) {
    CallOnAll([&](Component& c) { c.OnApplicationFocus(focused); });
}

void World::ApplicationQuit() {
    if (_quitDone) return;
    // Set before the callbacks, so a quit requested from within one does not start a second round.
    _quitDone = true;
    CallOnAll([](Component& c) { c.OnApplicationQuit(); });
    // Saved after the callbacks, so values they store are included.
    _prefs->Save();
}

}  // namespace engine
