#pragma once
// Callbacks after a delay of game time, run by one persistent runner object so
// they survive scene loads.
#include <functional>
#include <utility>

#include "engine/core/handle.hpp"
#include "frame/bases/persistent_instance.hpp"

namespace game {

class DelayCallRunner final : public PersistentInstance<DelayCallRunner> {
public:
    /// The runner of World::Current(), created on first use and moved into the
    /// persistent scene; null (logged) when no world is alive.
    static DelayCallRunner* Instance();
    /// The runner of `world`, created on first use.
    static DelayCallRunner& Of(engine::World& world);

    void Awake() override;

    void DoDelay(float delay, std::function<void()> callback);
    /// Waits one frame for a delay <= 0, else `delay` seconds of scaled game time.
    static engine::Routine RunDelay(float delay, std::function<void()> callback);
};

class DelayCall {
public:
    /// Returns at once; `callback` runs in a later frame, never inside this call.
    /// Calls are independent: no cancellation, no de-duplication.
    static void StartDelayCall(float delay, std::function<void()> callback);

    /// Runs `callback` with `target` only if the target still exists when the
    /// delay has passed; an empty callback schedules nothing.
    template <typename T>
    static void StartDelayCall(float delay, T* target, std::function<void(T&)> callback) {
        if (!callback) return;
        engine::Handle<T> handle(target);
        StartDelayCall(delay, [handle, cb = std::move(callback)] {
            if (T* alive = handle.Get()) cb(*alive);
        });
    }
};

}  // namespace game
