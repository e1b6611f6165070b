#include "frame/bases/delay_call.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
DelayCallRunner* DelayCallRunner::Instance() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("DelayCallRunner: no live world to run delayed calls in");
        return nullptr;
    }
    return &Of(*world);
}

DelayCallRunner& DelayCallRunner::Of(engine::World& world) {
    if (DelayCallRunner* runner = InstanceIn(world)) return *runner;
    // Awake registers the new component as the instance and makes it persistent.
    return *world.CreateObject("DelayCallRunner")->AddComponent<DelayCallRunner>();
}

// A runner placed in a scene that loads later destroys itself: the first one keeps running.
void DelayCallRunner::Awake() { ClaimInstance(); }

void DelayCallRunner::DoDelay(float delay, std::function<void()> callback) {
    StartCoroutine(RunDelay(delay, std::move(callback)));
}

engine::Routine DelayCallRunner::RunDelay(float delay, std::function<void()> callback) {
    if (delay <= 0.f) {
        co_await engine::NextFrame();
    } else {
        co_await engine::WaitForSeconds(delay);
    }
    if (callback) callback();
}

void DelayCall::StartDelayCall(float delay, std::function<void()> callback) {
    if (DelayCallRunner* runner = DelayCallRunner::Instance()) runner->DoDelay(delay, std::move(callback));
}

}  // namespace game
