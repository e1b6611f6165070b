#include "engine/anim/animator_waits.hpp"

#include "engine/anim/animator.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {
namespace {

// The coroutines take the handle by value: a task starts lazily, so a
// reference parameter could be dangling by the time the body first runs.
Task<bool> WaitForStateOn(Handle<Animator> handle, std::string stateName, int layer) {
    Animator* animator = handle.Get();
    if (!animator) co_return false;
    const AnimatorRuntime* runtime = animator->Runtime();
    if (!runtime || runtime->Controller()->FindState(layer, stateName) < 0) {
        LogWarning("WaitForState: animator on '{}' has no state '{}' in layer {}", animator->GetGameObject().Name(),
                   stateName, layer);
        co_return false;
    }
    for (;;) {
        animator = handle.Get();
        if (!animator || !(runtime = animator->Runtime())) co_return false;
        if (runtime->IsName(stateName, layer)) co_return true;
        co_await NextFrame();
    }
}

Task<bool> WaitForStateEndOn(Handle<Animator> handle, int layer) {
    Animator* animator = handle.Get();
    if (!animator) co_return false;
    const AnimatorRuntime* runtime = animator->Runtime();
    const AnimatorState* state = runtime ? runtime->CurrentState(layer) : nullptr;
    if (!state) {
        LogWarning("WaitForStateEnd: animator on '{}' has no current state in layer {}",
                   animator->GetGameObject().Name(), layer);
        co_return false;
    }
    // Kept alive here, so `state` stays valid even if the animator drops the controller.
    const std::shared_ptr<const AnimatorController> controller = runtime->Controller();
    for (;;) {
        animator = handle.Get();
        if (!animator || !(runtime = animator->Runtime()) || runtime->Controller() != controller) co_return false;
        if (runtime->CurrentState(layer) != state) co_return true;
        if (state->clipLength <= 0.0f) co_return true;
        if (!state->loop) {
            // Played backward a one-shot ends at its start.
            const bool backward = state->speed * runtime->Speed() < 0.0f;
            const float t = runtime->NormalizedTime(layer);
            if (backward ? t <= 0.0f : t >= 1.0f) co_return true;
        }
        co_await NextFrame();
    }
}

}  // namespace

Task<bool> WaitForState(Animator& animator, std::string stateName, int layer) {
    return WaitForStateOn(Handle<Animator>(&animator), std::move(stateName), layer);
}

Task<bool> WaitForStateEnd(Animator& animator, int layer) {
    return WaitForStateEndOn(Handle<Animator>(&animator), layer);
}

}  // namespace engine
