// A game object's own operations: components added by type or name, the
// transform swap, activation and messages. The lifecycle it triggers lives in
// the world (world.cpp).
#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "engine/core/world.hpp"

namespace engine {

// The owner and update mask are set before the world registers the component, and it joins the
// list before activation, so Awake can already find it through GetComponent. Awake and OnEnable
// may run in here, before the caller has the pointer.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c, std::uint8_t updateMask) {
    World& w = GetWorld();
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_updateMask = updateMask;
    w.Register(*raw);
    _components.push_back(std::move(c));
    if (_activeInHierarchy) w.ActivateComponent(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    if (active && GetWorld().IsBeingDeactivated(*this)) {
        // Switching back on halfway through would leave the later components disabled.
        LogError("SetActive(true) on '{}' was refused: the object is being deactivated (called from OnDisable)",
                 _name);
        return;
    }
    _activeSelf = active;
    Transform* p = _transform->Parent();
    // A root has no parent to hold it back, so true is passed. Switching on a child of an inactive
    // parent passes false: its own flag is set, yet it stays inactive in the hierarchy.
    GetWorld().RefreshActive(*this, p ? p->GetGameObject().ActiveInHierarchy() : true);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError("A game object's layer must be 0..31 (got {} for '{}')", layer, _name);
        return;
    }
    _layer = layer;
}

Scene GameObject::GetScene() const { return Scene(&GetWorld(), _scene); }

// ---- messages ----

void GameObject::SendMessage(std::string_view method, const std::any& argument, SendMessageOptions options) {
    bool received = false;
    // Copy: a handler may add or remove components.
    std::vector<Handle<Component>> comps;
    // Slot 0 is the transform, so messages begin at slot 1. A handle reads null if an earlier
    // handler got its component freed; components added meanwhile are not in the copy and miss
    // this message.
    for (std::size_t i = 1; i < _components.size(); ++i) comps.emplace_back(_components[i].get());
    for (auto& h : comps) {
        Component* c = h.Get();
        if (!c || !c->IsBehaviour()) continue;
        if (MessageRegistry::Deliver(*c, method, argument)) received = true;
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        LogError("SendMessage {} has no receiver! (object '{}')", method, _name);
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& argument, SendMessageOptions options) {
    SendMessage(method, argument, SendMessageOptions::DontRequireReceiver);
    auto children = _transform->Children();
    for (Transform* c : children) c->GetGameObject().BroadcastMessage(method, argument, SendMessageOptions::DontRequireReceiver);
    (void)options;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentTypes::Find(typeName);
    if (!type) {
        LogError("Unknown component type '{}' (object '{}')", typeName, _name);
        return nullptr;
    }
    if (type->replacesTransform) {
        const Transform& current = *_transform;
        // Compares the exact dynamic type, unlike ReplaceTransform<T>, which also accepts a
        // subclass of T.
        if (type->type == std::type_index(typeid(current))) return _transform;
        return SwapTransform(std::unique_ptr<Transform>(static_cast<Transform*>(type->create().release())));
    }
    return AttachComponent(type->create(), type->updateMask);
}

// `old` lives until slot 0 is overwritten, so whatever reads it must come before that. A root's
// place needs no work, as _rootIndex belongs to the game object.
Transform* GameObject::SwapTransform(std::unique_ptr<Transform> next) {
    Transform& old = *_transform;
    Transform* t = next.get();
    t->_gameObject = this;
    t->_parent = old._parent;
    t->_children = std::move(old._children);
    t->_localPosition = old._localPosition;
    t->_localRotation = old._localRotation;
    t->_localScale = old._localScale;
    t->_version = old._version;
    t->_awoken = old._awoken;
    // Replacing in place keeps the sibling index: among children A, old, B the new transform is
    // still at 1.
    if (t->_parent) std::replace(t->_parent->_children.begin(), t->_parent->_children.end(), &old, t);
    for (Transform* c : t->_children) c->_parent = t;
    GetWorld().TakeOverSlot(old, *t);
    _transform = t;
    // Frees the old transform; `old` dangles from here on.
    _components[0] = std::move(next);
    // The new kind of transform may derive state from the pose (a rect transform's anchors).
    t->Touch();
    return t;
}

}  // namespace engine
