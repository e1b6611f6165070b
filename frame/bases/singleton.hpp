#pragma once
// Base of a persistent component singleton: the first instance survives scene
// loads, later copies destroy their own object, and nothing is made on demand.
//
//     class Fader final : public game::Singleton<Fader> { ... };
//     if (Fader* f = Fader::instance()) f->FadeIn();
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/persistent_instance.hpp"
#include "frame/bases/short_type_name.hpp"

namespace game {

template <typename T>
class Singleton : public PersistentInstance<T> {
public:
    static constexpr bool AllowRuntimeCreation = false;

    /// The live instance; else the first active T of the loaded scenes becomes it.
    /// Null while the application quits, and (logged) when there is none.
    static T* instance();
    static bool HasInstance();

    /// The creation hook; a derived Awake must call it first.
    void Awake() override;
    /// The quit hook; a derived OnApplicationQuit must call it.
    void OnApplicationQuit() override;

private:
    /// Set by the quit hook; reads none once that world is gone, so a new
    /// run (a new world) is not taken for a quitting one.
    static engine::Handle<engine::Component>& Quitting() {
        static engine::ResettableStatic<engine::Handle<engine::Component>> quitting;
        return *quitting;
    }
};

template <typename T>
T* Singleton<T>::instance() {
    if (Quitting()) return nullptr;
    if (T* live = PersistentInstance<T>::Instance()) return live;
    if (engine::World* world = engine::World::Current()) {
        if (T* found = world->FindObjectOfType<T>()) {
            PersistentInstance<T>::Adopt(found);
            return found;
        }
    }
    engine::LogError("[Singleton] No instance of {} found in the scene and AllowRuntimeCreation=false. "
                     "Please add one manually.",
                     ShortTypeName(typeid(T)));
    return nullptr;
}

template <typename T>
bool Singleton<T>::HasInstance() {
    return !Quitting() && PersistentInstance<T>::Instance() != nullptr;
}

template <typename T>
void Singleton<T>::Awake() {
    this->ClaimInstance();
}

template <typename T>
void Singleton<T>::OnApplicationQuit() {
    Quitting() = this;
}

}  // namespace game
