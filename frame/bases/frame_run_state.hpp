#pragma once
// The run-time state of the frame's static services (the save store, the
// session record, the server clock, the preference watcher, the censor) lives
// on one persistent object of the current world: a new world is a new run and
// reads its saves again instead of inheriting the last world's memory.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"

namespace game {

class FrameRunState final : public engine::Component {
public:
    /// The state object of World::Current(), made on a persistent object on
    /// first use; null when no world is alive.
    static FrameRunState* Current();

    /// T's state for this run, default-made on first use.
    template <typename T>
    T& Get() {
        for (const auto& [type, state] : _states)
            if (type == std::type_index(typeid(T))) return *static_cast<T*>(state.get());
        auto made = std::make_shared<T>();
        T& ref = *made;
        _states.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }

    void OnDestroy() override;

private:
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _states;
};

/// T's state of the current run; null when no world is alive.
template <typename T>
T* RunState() {
    FrameRunState* run = FrameRunState::Current();
    return run ? &run->Get<T>() : nullptr;
}

}  // namespace game
