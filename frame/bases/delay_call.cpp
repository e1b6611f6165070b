#include "frame/bases/delay_call.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<DelayCallRunner>> gRunner;
}

DelayCallRunner* DelayCallRunner::Instance() {
    if (DelayCallRunner* runner = gRunner->Get()) return runner;
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("DelayCallRunner: no live world to run delayed calls in");
        return nullptr;
    }
    engine::GameObject* go = world->CreateObject("DelayCallRunner");
    // Awake registers the new component as the instance and makes it persistent.
    return go->AddComponent<DelayCallRunner>();
}

void DelayCallRunner::Awake() {
    DelayCallRunner* existing = gRunner->Get();
    if (existing && existing != this) {
        // A runner placed in a scene that loads later: the first one keeps running.
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    *gRunner = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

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
