#pragma once
// The run-time state behind the static monetization services (currencies,
// purchasable items, the ad-unlocked catalogue, the analytics funnel) lives on
// one persistent object of the current world. A new world is a new run: it
// reads the saves again instead of inheriting the last world's memory.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

/// One service's state; made on first use, dropped with its world.
class ServiceState {
public:
    virtual ~ServiceState() = default;
    virtual void OnPause() {}
    virtual void OnQuit() {}
};

class MonetizationServices final : public engine::Component {
public:
    /// The services of World::Current(), made on a persistent object on first
    /// use; null when no world is alive.
    static MonetizationServices* Current();
    ~MonetizationServices() override;

    /// T's state, default-made on first use.
    template <typename T>
    T& State();
    /// Null when T's state was never made.
    template <typename T>
    T* FindState() const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    // Reverse creation order on teardown: later states may point into earlier ones.
    std::vector<std::pair<std::type_index, std::unique_ptr<ServiceState>>> _states;
};

template <typename T>
T& MonetizationServices::State() {
    if (T* existing = FindState<T>()) return *existing;
    auto made = std::make_unique<T>();
    T& ref = *made;
    _states.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
}

template <typename T>
T* MonetizationServices::FindState() const {
    for (const auto& [type, state] : _states)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(state.get());
    return nullptr;
}

}  // namespace game
