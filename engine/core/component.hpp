#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/object.hpp"
#include "engine/routine/scheduler.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of every behaviour attached to a game object. The world calls the
/// virtuals below in the order written in docs/architecture.md.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    /// A disabled component gets no updates; its routines keep running (like the object's).
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    /// Runs `routine` now up to its first wait; it dies with this component's
    /// deactivation or destruction. Refused (logged) while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle, in call order. Public so the world (and opt-in detection) can reach them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Contacts, delivered in the physics phase by the physics layer.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// Transforms are not behaviours: they cannot be disabled and get no callbacks.
    virtual bool IsBehaviour() const { return true; }
    bool HasStarted() const { return _started; }
    bool HasAwoken() const { return _awoken; }

protected:
    std::string& NameStorage() override;
    const std::string& NameStorage() const override;

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    GameObject* _gameObject = nullptr;  // the owner; a component never outlives it
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;  // OnEnable ran and OnDisable has not
    bool _startQueued = false;
    std::uint8_t _updateMask = 0;  // which of FixedUpdate/Update/LateUpdate the type overrides
    std::int32_t _listIndex[3] = {-1, -1, -1};
};

namespace core_detail {
enum UpdateBits : std::uint8_t { kFixed = 1, kUpdate = 2, kLate = 4 };
/// Which per-frame callbacks T overrides, so only those types are dispatched to.
template <typename T>
constexpr std::uint8_t UpdateMaskOf() {
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixed;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLate;
    return m;
}
}  // namespace core_detail

}  // namespace engine
