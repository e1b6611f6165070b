#pragma once
// The run-time state of the game's static services (the save store, the
// session record, the server clock, the preference watcher, the censor, the
// monetization catalogues and funnel) lives on one persistent object of its
// world: a new world is a new run and reads its saves again instead of
// inheriting the last world's memory.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "frame/bases/persistent_instance.hpp"

namespace game {

/// A run state that hears the application pausing and quitting (derive from it
/// when the state must write something out then).
class ServiceState {
public:
    virtual ~ServiceState() = default;
    virtual void OnPause() {}
    virtual void OnQuit() {}
};

class FrameRunState final : public PersistentInstance<FrameRunState> {
public:
    /// The state object of `world`, made on a persistent object on first use.
    static FrameRunState& Of(engine::World& world);
    /// The state object of World::Current(); null when no world is alive.
    static FrameRunState* Current();
    ~FrameRunState() override;

    /// T's state for this run, default-made on first use.
    template <typename T>
    T& Get();
    /// Null when T's state was never made.
    template <typename T>
    T* Find() const;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> state;
        /// The same object when it is a ServiceState; else null.
        ServiceState* hooks = nullptr;
    };
    // Dropped in reverse creation order: later states may point into earlier ones.
    std::vector<Entry> _states;
};

template <typename T>
T& FrameRunState::Get() {
    if (T* existing = Find<T>()) return *existing;
    auto made = std::make_shared<T>();
    T& ref = *made;
    ServiceState* hooks = nullptr;
    if constexpr (std::is_base_of_v<ServiceState, T>) hooks = &ref;
    _states.push_back(Entry{std::type_index(typeid(T)), std::move(made), hooks});
    return ref;
}

template <typename T>
T* FrameRunState::Find() const {
    for (const Entry& entry : _states)
        if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.state.get());
    return nullptr;
}

/// T's state of the current run; null when no world is alive.
template <typename T>
T* RunState() {
    FrameRunState* run = FrameRunState::Current();
    return run ? &run->Get<T>() : nullptr;
}

/// T's state of `world`'s run.
template <typename T>
T& RunState(engine::World& world) {
    return FrameRunState::Of(world).Get<T>();
}

}  // namespace game
