#pragma once
// Base of a persistent component singleton: the first instance survives scene
// loads, later copies destroy their own object, and nothing is made on demand.
//
//     class Fader final : public game::Singleton<Fader> { ... };
//     if (Fader* f = Fader::instance()) f->FadeIn();
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/short_type_name.hpp"

namespace game {

template <typename T>
class Singleton : public engine::Component {
public:
    static constexpr bool AllowRuntimeCreation = false;
    static constexpr bool ShouldPersist = true;

    /// The live instance; else the first active T of the loaded scenes becomes it.
    /// Null while the application quits, and (logged) when there is none.
    static T* instance();
    static bool HasInstance();

    /// The creation hook; a derived Awake must call it first.
    void Awake() override;
    /// The quit hook; a derived OnApplicationQuit must call it.
    void OnApplicationQuit() override;

private:
    struct State {
        engine::Handle<T> instance;
        /// Set by the quit hook; reads none once that world is gone, so a new
        /// run (a new world) is not taken for a quitting one.
        engine::Handle<engine::Component> quitting;
    };
    static State& GetState() {
        static engine::ResettableStatic<State> state;
        return *state;
    }
};

template <typename T>
T* Singleton<T>::instance() {
    State& s = GetState();
    if (s.quitting) return nullptr;
    if (T* live = s.instance.Get()) return live;
    if (engine::World* world = engine::World::Current()) s.instance = world->FindObjectOfType<T>();
    if (T* found = s.instance.Get()) return found;
    engine::LogError("[Singleton] No instance of {} found in the scene and AllowRuntimeCreation=false. "
                     "Please add one manually.",
                     ShortTypeName(typeid(T)));
    return nullptr;
}

template <typename T>
bool Singleton<T>::HasInstance() {
    const State& s = GetState();
    return !s.quitting && s.instance.Get() != nullptr;
}

template <typename T>
void Singleton<T>::Awake() {
    State& s = GetState();
    T* self = static_cast<T*>(this);
    T* live = s.instance.Get();
    if (live == self) return;
    if (live) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    s.instance = self;
    if constexpr (ShouldPersist) GetWorld().DontDestroyOnLoad(GetGameObject());
}

template <typename T>
void Singleton<T>::OnApplicationQuit() {
    GetState().quitting = this;
}

}  // namespace game
