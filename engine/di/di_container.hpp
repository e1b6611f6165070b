#pragma once
// One scene's (or the project's) dependency container: bindings from types
// to single instances, resolved by type, with a parent to fall back on.
//
//     container.Bind<Coins>().FromInstance(coins);                   // a component
//     container.Bind<WareInventory>().FromComponentInHierarchy().NonLazy();
//     container.Bind<ActiveOrders>().AsSingle();                     // made on first use
//     container.BindInterfacesAndSelfTo<Presenter, IInitializable, IDisposable>().AsSingle();
//
// C++ cannot list a class's bases, so the interfaces a binding answers to are
// listed. Every binding is a single instance (per binding). Plain objects the
// container makes are owned by it and destroyed newest first when it goes.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class DiContainer;

namespace di_detail {
template <typename T>
std::string NameOf() {
    return reflect_detail::TypeName(typeid(T));
}
template <typename T, typename = void>
struct HasDeps : std::false_type {};
template <typename T>
struct HasDeps<T, std::void_t<typename T::Inject>> : std::true_type {};
template <typename T, typename = void>
struct HasCreate : std::false_type {};
template <typename T>
struct HasCreate<T, std::void_t<decltype(T::Create(std::declval<DiContainer&>()))>> : std::true_type {};
template <typename T>
constexpr bool kConstructible =
    !std::is_abstract_v<T> && (HasCreate<T>::value || HasDeps<T>::value || std::is_default_constructible_v<T>);
template <typename T, typename I>
void* CastTo(void* concrete) {
    return static_cast<void*>(static_cast<I*>(static_cast<T*>(concrete)));
}

enum class Source { None, New, Instance, Hierarchy };

struct Binding {
    std::string typeName;
    Source source = Source::None;
    bool isComponent = false;
    bool nonLazy = false;
    bool includeInactive = true;
    bool creating = false;
    bool made = false;  // in the creation order
    bool initialized = false;
    bool disposed = false;
    std::shared_ptr<void> owned;  // a plain object made or given
    void* plain = nullptr;        // the concrete object inside `owned`
    Handle<Component> component;
    std::function<std::shared_ptr<void>(DiContainer&, void*&)> make;
    std::function<void*(Component*)> fromComponent;  // Component* to the concrete type, or null
    std::function<Component*(DiContainer&, bool)> find;
};
}  // namespace di_detail

template <typename T>
class DiBinder;

class DiContainer {
public:
    /// `scene` is where FromComponentInHierarchy looks and where InstantiatePrefab puts
    /// copies (an invalid scene: every loaded scene, and the active scene).
    DiContainer(World& world, Scene scene, DiContainer* parent = nullptr);
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    World& GetWorld() const { return _world; }
    Scene GetScene() const { return _scene; }
    DiContainer* Parent() const { return _parent; }

    template <typename T>
    DiBinder<T> Bind();
    /// Resolvable as T and as each of Interfaces (which T must derive from).
    template <typename T, typename... Interfaces>
    DiBinder<T> BindInterfacesAndSelfTo();
    /// Resolvable as each of Interfaces only.
    template <typename T, typename... Interfaces>
    DiBinder<T> BindInterfacesTo();

    /// The single instance bound to T here or in a parent; null and a logged error when
    /// nothing is (or it cannot be made). DiContainer and World resolve to themselves.
    template <typename T>
    T* Resolve();
    /// The same without the error.
    template <typename T>
    T* TryResolve();
    /// Every instance bound to T, this container's first, then the parents'.
    template <typename T>
    std::vector<T*> ResolveAll();
    template <typename T>
    bool HasBinding(bool includeParents = true) const;
    int BindingCount() const { return static_cast<int>(_bindings.size()); }

    /// A plain object built with its dependencies (DiDeps, Create or a default
    /// constructor, then Inject when it is IInjectable); not bound, owned by the caller.
    template <typename T>
    std::unique_ptr<T> Instantiate();

    /// Calls Inject on every IInjectable component of `go` and its children, inactive included.
    void InjectGameObject(GameObject& go);
    void Inject(Component& component);
    /// A copy of `original` (a template or any object) whose IInjectable components are
    /// injected before any of them wakes. Null parent: the root of this container's scene.
    GameObject* InstantiatePrefab(const GameObject& original, Transform* parent = nullptr);
    GameObject* InstantiatePrefab(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                  Transform* parent = nullptr);
    /// The content template of that name; null and a logged error when missing.
    GameObject* InstantiatePrefab(std::string_view templateName, Transform* parent = nullptr);

    // ---- the container's own life, driven by its context ----
    /// Makes every NonLazy binding.
    void CreateNonLazy();
    /// Initialize of every binding answering to IInitializable, in binding order, once each.
    void InitializeAll();
    /// Tick of every binding answering to ITickable, in binding order, from InitializeAll on.
    void TickAll();
    /// Dispose of every made binding answering to IDisposable, newest first, once each.
    void DisposeAll();

private:
    template <typename T>
    friend class DiBinder;
    struct Entry {
        di_detail::Binding* binding;
        void* (*cast)(void*);
    };

    template <typename T>
    di_detail::Binding& NewBinding();
    template <typename T, typename I>
    void AddContract(di_detail::Binding& b);
    template <typename T>
    T* Find(bool logErrors);
    template <typename T, typename... D>
    std::unique_ptr<T> MakeWith(DiDeps<D...>);
    /// The concrete object of a binding, made or found on first use; null when it cannot be.
    void* Instance(di_detail::Binding& b);
    GameObject* Copy(const GameObject& original, Transform* parent, const std::function<void(GameObject&)>& pose);
    std::vector<Entry> OwnEntries(std::type_index contract) const;

    World& _world;  // outlives every container: the world's systems and objects own them
    Scene _scene;
    DiContainer* _parent;  // the project container, which outlives scene containers
    std::vector<std::unique_ptr<di_detail::Binding>> _bindings;
    std::unordered_map<std::type_index, std::vector<Entry>> _contracts;
    std::vector<di_detail::Binding*> _made;  // creation order
    bool _started = false;
};

/// Sets how one binding gets its instance. Every binding is single; AsSingle only says so.
template <typename T>
class DiBinder {
public:
    DiBinder(DiContainer& container, di_detail::Binding& binding) : _container(container), _binding(binding) {}

    /// A component of a scene, held by handle: it resolves to null once destroyed.
    template <typename U = T, typename = std::enable_if_t<std::is_base_of_v<Component, U>>>
    DiBinder& FromInstance(U* component) {
        if (!component) LogError("DiContainer: {} was bound to a missing instance", _binding.typeName);
        _binding.source = di_detail::Source::Instance;
        _binding.component = Handle<Component>(component);
        return *this;
    }
    /// A plain object, shared with the container.
    DiBinder& FromInstance(std::shared_ptr<T> object) {
        if (!object) LogError("DiContainer: {} was bound to a missing instance", _binding.typeName);
        _binding.source = di_detail::Source::Instance;
        _binding.plain = object.get();
        _binding.owned = std::move(object);
        return *this;
    }
    /// The first T in the container's scene, self then children depth-first, root by root;
    /// looked for on first use (again if the one found is destroyed).
    DiBinder& FromComponentInHierarchy(bool includeInactive = true) {
        static_assert(std::is_base_of_v<Component, T>, "FromComponentInHierarchy binds a component type");
        _binding.source = di_detail::Source::Hierarchy;
        _binding.includeInactive = includeInactive;
        return *this;
    }
    /// Built by the container (the default for plain classes).
    DiBinder& FromNew() {
        static_assert(di_detail::kConstructible<T>,
                      "the container builds a class through DiDeps, a static Create(DiContainer&) or a default constructor");
        _binding.source = di_detail::Source::New;
        return *this;
    }
    /// Built by `factory` on first use.
    DiBinder& FromMethod(std::function<std::unique_ptr<T>(DiContainer&)> factory) {
        _binding.source = di_detail::Source::New;
        _binding.make = [factory = std::move(factory)](DiContainer& c, void*& concrete) -> std::shared_ptr<void> {
            std::unique_ptr<T> made = factory(c);
            if (!made) return nullptr;
            concrete = made.get();
            return std::shared_ptr<T>(std::move(made));
        };
        return *this;
    }
    DiBinder& AsSingle() { return *this; }
    /// Made (or found) as soon as the installers have run, before anything is injected.
    DiBinder& NonLazy() {
        _binding.nonLazy = true;
        return *this;
    }

private:
    DiContainer& _container;
    di_detail::Binding& _binding;
};

// ---- templates ----

template <typename T>
di_detail::Binding& DiContainer::NewBinding() {
    auto b = std::make_unique<di_detail::Binding>();
    b->typeName = di_detail::NameOf<T>();
    if constexpr (std::is_base_of_v<Component, T>) {
        b->isComponent = true;
        b->fromComponent = [](Component* c) -> void* { return static_cast<void*>(dynamic_cast<T*>(c)); };
        b->find = [](DiContainer& c, bool includeInactive) -> Component* {
            const Scene scene = c.GetScene();
            if (!scene.IsValid()) return c.GetWorld().template FindObjectOfType<T>(includeInactive);
            // Objects of a scene being built are not active yet: only their own flags count.
            std::function<T*(GameObject&)> walk = [&](GameObject& go) -> T* {
                if (go.IsDestroyPending() || (!includeInactive && !go.ActiveSelf())) return nullptr;
                if (T* t = go.GetComponent<T>()) return t;
                for (Transform* child : go.GetTransform().Children())
                    if (T* t = walk(child->GetGameObject())) return t;
                return nullptr;
            };
            for (GameObject* root : scene.GetRootGameObjects())
                if (T* t = walk(*root)) return t;
            return nullptr;
        };
    } else if constexpr (di_detail::kConstructible<T>) {
        b->source = di_detail::Source::New;
        b->make = [](DiContainer& c, void*& concrete) -> std::shared_ptr<void> {
            std::unique_ptr<T> made = c.Instantiate<T>();
            if (!made) return nullptr;
            concrete = made.get();
            return std::shared_ptr<T>(std::move(made));
        };
    }
    _bindings.push_back(std::move(b));
    return *_bindings.back();
}

template <typename T, typename I>
void DiContainer::AddContract(di_detail::Binding& b) {
    static_assert(std::is_base_of_v<I, T> || std::is_same_v<I, T>, "a listed interface must be a base of the bound type");
    _contracts[std::type_index(typeid(I))].push_back({&b, &di_detail::CastTo<T, I>});
}

template <typename T>
DiBinder<T> DiContainer::Bind() {
    di_detail::Binding& b = NewBinding<T>();
    AddContract<T, T>(b);
    return DiBinder<T>(*this, b);
}

template <typename T, typename... Interfaces>
DiBinder<T> DiContainer::BindInterfacesAndSelfTo() {
    di_detail::Binding& b = NewBinding<T>();
    AddContract<T, T>(b);
    (AddContract<T, Interfaces>(b), ...);
    return DiBinder<T>(*this, b);
}

template <typename T, typename... Interfaces>
DiBinder<T> DiContainer::BindInterfacesTo() {
    static_assert(sizeof...(Interfaces) > 0, "list the interfaces it answers to");
    di_detail::Binding& b = NewBinding<T>();
    (AddContract<T, Interfaces>(b), ...);
    return DiBinder<T>(*this, b);
}

template <typename T>
T* DiContainer::Find(bool logErrors) {
    for (DiContainer* c = this; c; c = c->_parent) {
        auto it = c->_contracts.find(std::type_index(typeid(T)));
        if (it == c->_contracts.end() || it->second.empty()) continue;
        if (it->second.size() > 1 && logErrors)
            LogError("DiContainer: {} has {} bindings; the first is used", di_detail::NameOf<T>(), it->second.size());
        const Entry e = it->second.front();
        void* concrete = c->Instance(*e.binding);
        return concrete ? static_cast<T*>(e.cast(concrete)) : nullptr;
    }
    if (logErrors) LogError("DiContainer: nothing is bound to {}", di_detail::NameOf<T>());
    return nullptr;
}

template <typename T>
T* DiContainer::Resolve() {
    if constexpr (std::is_same_v<T, DiContainer>) return this;
    else if constexpr (std::is_same_v<T, World>) return &_world;
    else return Find<T>(true);
}

template <typename T>
T* DiContainer::TryResolve() {
    if constexpr (std::is_same_v<T, DiContainer>) return this;
    else if constexpr (std::is_same_v<T, World>) return &_world;
    else return Find<T>(false);
}

template <typename T>
std::vector<T*> DiContainer::ResolveAll() {
    std::vector<T*> out;
    for (DiContainer* c = this; c; c = c->_parent) {
        for (const Entry& e : c->OwnEntries(std::type_index(typeid(T))))
            if (void* concrete = c->Instance(*e.binding)) out.push_back(static_cast<T*>(e.cast(concrete)));
    }
    return out;
}

template <typename T>
bool DiContainer::HasBinding(bool includeParents) const {
    for (const DiContainer* c = this; c; c = includeParents ? c->_parent : nullptr) {
        auto it = c->_contracts.find(std::type_index(typeid(T)));
        if (it != c->_contracts.end() && !it->second.empty()) return true;
    }
    return false;
}

template <typename T, typename... D>
std::unique_ptr<T> DiContainer::MakeWith(DiDeps<D...>) {
    // Braced initialisation resolves the dependencies in the order listed.
    std::tuple<D*...> deps{Resolve<D>()...};
    const bool complete = std::apply([](auto*... p) { return ((p != nullptr) && ...); }, deps);
    if (!complete) {
        LogError("DiContainer: {} was not made: a dependency is missing", di_detail::NameOf<T>());
        return nullptr;
    }
    return std::apply([](D*... p) { return std::make_unique<T>(p...); }, deps);
}

template <typename T>
std::unique_ptr<T> DiContainer::Instantiate() {
    static_assert(di_detail::kConstructible<T>,
                  "the container builds a class through DiDeps, a static Create(DiContainer&) or a default constructor");
    std::unique_ptr<T> made;
    if constexpr (di_detail::HasCreate<T>::value) made = T::Create(*this);
    else if constexpr (di_detail::HasDeps<T>::value) made = MakeWith<T>(typename T::Inject{});
    else made = std::make_unique<T>();
    if constexpr (std::is_base_of_v<IInjectable, T>) {
        if (made) made->Inject(*this);
    }
    return made;
}

}  // namespace engine
