#pragma once
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {

enum class SendMessageOptions { DontRequireReceiver, RequireReceiver };

/// A node of the scene: a name, tag, layer, active flag, a transform and components.
class GameObject final : public Object {
public:
    Transform& GetTransform() const { return *_transform; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// 0..31; out-of-range values are refused with an error.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    /// Active and every parent active (template objects are never active in hierarchy).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Deactivation calls OnDisable at once and stops this object's routines.
    void SetActive(bool active);

    Scene GetScene() const;

    /// Adds a component; it is created (Awake, OnEnable) at once when the object is active.
    /// A Transform subclass replaces the transform instead (see ReplaceTransform).
    template <typename T>
    T* AddComponent();
    /// Makes the object's transform a T (a Transform subclass such as a rect transform),
    /// keeping its pose, its place in the hierarchy and every handle to it. Returns the
    /// transform unchanged when it already is a T.
    template <typename T>
    T* ReplaceTransform();
    /// By registered type name (scene data, tools); null and an error when unknown.
    Component* AddComponent(std::string_view typeName);

    /// First component of type T (a class or an interface), in component order.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    /// Self, then children depth-first in sibling order; inactive children only if asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// Self, then parents upward.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    /// Calls the handler named `method` on every component of this object that registered
    /// one (see MessageRegistry). With RequireReceiver, no receiver is a logged error.
    void SendMessage(std::string_view method, const std::any& argument = {},
                     SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    /// The same on this object and all its children.
    void BroadcastMessage(std::string_view method, const std::any& argument = {},
                          SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

protected:
    std::string& NameStorage() override { return _name; }
    const std::string& NameStorage() const override { return _name; }

private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;
    friend class Component;
    Component* AttachComponent(std::unique_ptr<Component> c, std::uint8_t updateMask);
    Transform* SwapTransform(std::unique_ptr<Transform> next);
    template <typename T, typename Out>
    static void CollectInChildren(const GameObject& go, bool includeInactive, Out&& out);
    template <typename T>
    static T* FirstInChildren(const GameObject& go, bool includeInactive);

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _isTemplate = false;
    int _scene = 0;
    std::int32_t _rootIndex = -1;  // place in its scene's root list; -1 when not a root
    Transform* _transform = nullptr;  // == _components[0]
    std::vector<std::unique_ptr<Component>> _components;
};

// ---- templates ----

template <typename T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    if constexpr (std::is_base_of_v<Transform, T>) {
        return ReplaceTransform<T>();
    } else {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(), core_detail::UpdateMaskOf<T>()));
    }
}

template <typename T>
T* GameObject::ReplaceTransform() {
    static_assert(std::is_base_of_v<Transform, T>, "ReplaceTransform takes a Transform type");
    if (auto* t = dynamic_cast<T*>(_transform)) return t;
    return static_cast<T*>(SwapTransform(std::make_unique<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T>
T* GameObject::FirstInChildren(const GameObject& go, bool includeInactive) {
    if (!includeInactive && !go.ActiveInHierarchy() && !go._isTemplate) return nullptr;
    if (T* t = go.GetComponent<T>()) return t;
    for (Transform* child : go._transform->Children()) {
        if (T* t = FirstInChildren<T>(child->GetGameObject(), includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // The object itself is searched even when inactive, as callers ask about themselves.
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children()) {
        if (T* t = FirstInChildren<T>(child->GetGameObject(), includeInactive)) return t;
    }
    return nullptr;
}

template <typename T, typename Out>
void GameObject::CollectInChildren(const GameObject& go, bool includeInactive, Out&& out) {
    if (!includeInactive && !go.ActiveInHierarchy() && !go._isTemplate) return;
    for (T* t : go.GetComponents<T>()) out.push_back(t);
    for (Transform* child : go._transform->Children()) CollectInChildren<T>(child->GetGameObject(), includeInactive, out);
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : _transform->Children()) CollectInChildren<T>(child->GetGameObject(), includeInactive, out);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && t != _transform && !go.ActiveInHierarchy() && !go._isTemplate) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
