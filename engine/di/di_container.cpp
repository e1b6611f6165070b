/*
 * Resolves, creates and injects the objects bound in one container. Instance turns a binding into
 * an untyped pointer to its concrete object, which an entry's cast then turns into the contract's
 * interface. The first success puts the binding in _made, whose reverse order drives both
 * DisposeAll and the destructor. TickAll does nothing until InitializeAll has run. Prefab copies
 * all go through Copy, which injects them during cloning.
 */
#include "engine/di/di_container.hpp"

#include <algorithm>

#include "engine/core/content.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"

namespace engine {

using di_detail::Binding;
using di_detail::Source;

DiContainer::DiContainer(World& world, Scene scene, DiContainer* parent)
    : _world(world), _scene(scene), _parent(parent) {}

DiContainer::~DiContainer() {
    // Newest first: an object may still use what it was given while it goes.
    for (auto it = _made.rbegin(); it != _made.rend(); ++it) {
        (*it)->owned.reset();
        (*it)->plain = nullptr;
    }
}

void* DiContainer::Instance(Binding& b) {
    void* concrete = nullptr;
    switch (b.source) {
        case Source::Instance:
            concrete = b.isComponent ? (b.component ? b.fromComponent(b.component.Get()) : nullptr) : b.plain;
            break;
        case Source::Hierarchy: {
            // The component found is kept as a handle, so once it is destroyed the next request
            // searches the hierarchy again.
            Component* c = b.component.Get();
            if (!c) {
                c = b.find(*this, b.includeInactive);
                if (!c) {
                    LogError("DiContainer: no {} was found in the hierarchy of scene '{}'", b.typeName, _scene.Name());
                    return nullptr;
                }
                b.component = Handle<Component>(c);
            }
            concrete = b.fromComponent(c);
            break;
        }
        case Source::New:
            if (b.plain) {
                concrete = b.plain;
                break;
            }
            if (!b.make) {
                LogError("DiContainer: {} cannot be made by the container", b.typeName);
                return nullptr;
            }
            // If making A asks for B and making B asks for A, the second request for A finds the
            // flag still set and stops here instead of recursing forever.
            if (b.creating) {
                LogError("DiContainer: {} depends on itself (a dependency cycle)", b.typeName);
                return nullptr;
            }
            b.creating = true;
            {
                void* made = nullptr;
                auto owned = b.make(*this, made);
                // Cleared before the failure check, so a failed attempt can be tried again later.
                b.creating = false;
                if (!owned) return nullptr;
                b.owned = std::move(owned);
                b.plain = made;
            }
            concrete = b.plain;
            break;
        case Source::None:
            LogError("DiContainer: {} is a component; bind it FromInstance or FromComponentInHierarchy", b.typeName);
            return nullptr;
    }
    // Dependencies resolved inside make are recorded before the binding that needed them. If A
    // needs B, _made holds B, A, and the reverse walk lets go of A while B still exists.
    if (concrete && !b.made) {
        b.made = true;
        _made.push_back(&b);
    }
    return concrete;
}

// Returns a copy, so callers can loop over it while resolving an entry adds bindings.
std::vector<DiContainer::Entry> DiContainer::OwnEntries(std::type_index contract) const {
    auto it = _contracts.find(contract);
    return it == _contracts.end() ? std::vector<Entry>{} : it->second;
}

void DiContainer::CreateNonLazy() {
    // Index loop: making one may bind more.
    for (std::size_t i = 0; i < _bindings.size(); ++i)
        if (_bindings[i]->nonLazy) Instance(*_bindings[i]);
}

void DiContainer::InitializeAll() {
    _started = true;
    // Tickables exist from here on, whether or not anything asked for them.
    for (const Entry& e : OwnEntries(typeid(ITickable))) Instance(*e.binding);
    for (const Entry& e : OwnEntries(typeid(IInitializable))) {
        if (e.binding->initialized) continue;
        // Set before the object is resolved, so a nested or repeated InitializeAll cannot call
        // Initialize twice; a failed resolve is not retried either.
        e.binding->initialized = true;
        if (void* concrete = Instance(*e.binding)) static_cast<IInitializable*>(e.cast(concrete))->Initialize();
    }
}

void DiContainer::TickAll() {
    if (!_started) return;
    for (const Entry& e : OwnEntries(typeid(ITickable))) {
        // Ticking does not create anything: a tickable bound after InitializeAll is skipped until
        // something else has had it made.
        if (!e.binding->made || e.binding->disposed) continue;
        if (void* concrete = Instance(*e.binding)) static_cast<ITickable*>(e.cast(concrete))->Tick();
    }
}

// Only objects that were really made are disposed, and they are not freed here; the destructor
// does that. Both lists are copies because a Dispose may resolve further bindings.
void DiContainer::DisposeAll() {
    const auto disposables = OwnEntries(typeid(IDisposable));
    const auto made = _made;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        Binding* b = *it;
        if (b->disposed) continue;
        auto entry = std::find_if(disposables.begin(), disposables.end(), [&](const Entry& e) { return e.binding == b; });
        if (entry == disposables.end()) continue;
        b->disposed = true;
        if (void* concrete = Instance(*b)) static_cast<IDisposable*>(entry->cast(concrete))->Dispose();
    }
}

void DiContainer::Inject(Component& c) {
    if (auto* injectable = dynamic_cast<IInjectable*>(&c)) injectable->Inject(*this);
}

void DiContainer::InjectGameObject(GameObject& root) {
    // Collected first: an Inject may make or destroy objects.
    std::vector<Handle<Component>> targets;
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        for (const auto& c : go.Components())
            if (dynamic_cast<IInjectable*>(c.get())) targets.emplace_back(c.get());
        for (Transform* child : go.GetTransform().Children()) walk(child->GetGameObject());
    };
    walk(root);
    // A target destroyed by an earlier Inject gives null and is passed over.
    for (auto& h : targets)
        if (Component* c = h.Get()) Inject(*c);
}

GameObject* DiContainer::Copy(const GameObject& original, Transform* parent,
                              const std::function<void(GameObject&)>& pose) {
    // A parent's scene takes precedence over the container's own; the active scene stands in when
    // the container's scene is no longer valid.
    int scene = _scene.IsValid() ? _scene.Handle() : _world.GetActiveScene().Handle();
    if (parent) scene = parent->GetGameObject().GetScene().Handle();
    return SceneLoader::Clone(_world, original, parent, scene, [&](GameObject& copy) {
        // The pose is set before injection, so Inject already sees the copy at its requested
        // position and rotation.
        if (pose) pose(copy);
        InjectGameObject(copy);
    });
}

GameObject* DiContainer::InstantiatePrefab(const GameObject& original, Transform* parent) {
    return Copy(original, parent, {});
}

GameObject* DiContainer::InstantiatePrefab(const GameObject& original, const glm::vec3& position,
                                           const glm::quat& rotation, Transform* parent) {
    return Copy(original, parent, [&](GameObject& copy) {
        copy.GetTransform().SetPosition(position);
        copy.GetTransform().SetRotation(rotation);
    });
}

GameObject* DiContainer::InstantiatePrefab(std::string_view templateName, Transform* parent) {
    GameObject* t = _world.GetContent().LoadTemplate(templateName);
    // A template that cannot be loaded gives null here, not a copy.
    return t ? InstantiatePrefab(*t, parent) : nullptr;
}

}  // namespace engine
