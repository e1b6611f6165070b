/*
 * Runs the fades of a panel as coroutines that drive the alpha of its canvas group. The static
 * calls find or add the component on the target, set its fade time and pass on to ShowSelf or
 * HideSelf; these prepare the component once through InitEffector and hand StartFade a callback
 * for the end of the fade. After a show the callback may schedule an automatic hide, after a hide
 * it deactivates or destroys the object. The stored handle and the fade serial keep a replaced
 * fade apart from its successor.
 */
#include "frame/interface/ui_effect.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/task.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/bases/delay_call.hpp"

namespace game {

UIEffect* UIEffect::Of(engine::GameObject& go) {
    if (auto* effect = go.GetComponent<UIEffect>()) return effect;
    return go.AddComponent<UIEffect>();
}

void UIEffect::Show(engine::GameObject* targetGO, float duration) {
    if (!targetGO) return;
    UIEffect* effect = Of(*targetGO);
    effect->appearDuration = duration;
    // ShowSelf activates the object, and leaves it as it was under a hidden parent.
    effect->ShowSelf();
}

void UIEffect::Show(engine::GameObject* targetGO, float duration, float hideDelay) {
    if (!targetGO) return;
    // The delay stays on the component, so a later two-argument Show on the same object still uses
    // it.
    Of(*targetGO)->autoHideDelay = hideDelay;
    Show(targetGO, duration);
}

void UIEffect::Hide(engine::GameObject* targetGO, float duration) {
    if (!targetGO) return;
    UIEffect* effect = Of(*targetGO);
    effect->appearDuration = duration;
    effect->HideSelf(false);
}

void UIEffect::HideAndDestroy(engine::GameObject* targetGO, float duration) {
    if (!targetGO) return;
    UIEffect* effect = Of(*targetGO);
    effect->appearDuration = duration;
    effect->HideSelf(true);
}

void UIEffect::InitEffector() {
    if (_inited) return;
    // Set before the start action, because ShowSelf calls back into this method and would
    // otherwise recurse.
    _inited = true;
    engine::GameObject& go = GetGameObject();
    engine::CanvasGroup* group = go.GetComponent<engine::CanvasGroup>();
    _canvasGroup = group ? group : go.AddComponent<engine::CanvasGroup>();
    if (AutoStretchToFullScreen) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform())) {
            rect->SetAnchorMin({0.f, 0.f});
            rect->SetAnchorMax({1.f, 1.f});
            rect->SetOffsetMin({0.f, 0.f});
            rect->SetOffsetMax({0.f, 0.f});
        }
    }
    if (startAction == StartAction::DisableGO) {
        DelayDisable();
    } else if (startAction == StartAction::Show) {
        ShowSelf();
    }
}

void UIEffect::OnEnable() {
    if (showOnEnable) {
        ShowSelf();
        return;
    }
    if (Fading()) return;
    InitEffector();
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->alpha = 1.f;
}

void UIEffect::OnDisable() { StopFade(); }

void UIEffect::StopFade() {
    if (_alphaCnahgeC) StopCoroutine(_alphaCnahgeC);
    _alphaCnahgeC = {};
    ++_fadeSerial;
}

void UIEffect::StartFade(float startValue, float targetValue, std::function<void()> onDone) {
    StopFade();
    // Read after StopFade has raised it. If starting the routine leads to another StopFade, the
    // serial has moved on and this handle must not overwrite the newer state.
    const unsigned serial = _fadeSerial;
    const engine::RoutineHandle handle = StartCoroutine(AlphaProcessing(startValue, targetValue, std::move(onDone)));
    // A fade with nothing to do has already finished (and forgotten itself) here.
    if (serial == _fadeSerial && GetWorld().Routines().IsRunning(handle)) _alphaCnahgeC = handle;
}

void UIEffect::ShowSelf() {
    // Prepared first, so a start action that shows cannot leave a second fade behind.
    InitEffector();
    StopFade();
    engine::GameObject& go = GetGameObject();
    const bool wasActive = go.ActiveSelf();
    // Activation can reach OnEnable and a nested ShowSelf; StartFade below then replaces the fade
    // begun there.
    if (!wasActive) go.SetActive(true);
    if (!go.ActiveInHierarchy()) {
        // A parent is hidden: the object stays as it was.
        if (!wasActive) go.SetActive(false);
        return;
    }
    _lastShowTime = GetWorld().Time().time;
    StartFade(0.f, 1.f, [this] { CheckAutoHide(); });
}

void UIEffect::HideSelf(bool DestroyAtTheEnd) {
    engine::GameObject& go = GetGameObject();
    if (!go.ActiveInHierarchy()) {
        if (DestroyAtTheEnd) DestroySelf();
        return;
    }
    InitEffector();
    StartFade(1.f, 0.f, [this, DestroyAtTheEnd] {
        if (DestroyAtTheEnd) {
            DestroySelf();
        } else {
            DisableSelf();
        }
    });
}

engine::Routine UIEffect::AlphaProcessing(float startValue, float targetValue, std::function<void()> onDoneCallback) {
    InitEffector();
    const unsigned serial = _fadeSerial;
    const auto finish = [this, serial, &onDoneCallback] {
        // Forgotten before the callback runs: DisableSelf leads through OnDisable to StopFade,
        // which would otherwise stop the routine that is still executing.
        if (serial == _fadeSerial) _alphaCnahgeC = {};
        if (onDoneCallback) onDoneCallback();
    };
    if (std::fabs(startValue - targetValue) < 0.01f) {
        finish();
        co_return;
    }
    engine::World& world = GetWorld();
    const double t0 = world.Time().unscaledTime;
    float p = 0.f;
    while (p < 1.f) {
        // The scale follows the progress of the previous frame, the alpha this frame's.
        if (animateSize) GetTransform().SetLocalScale(glm::vec3(std::lerp(startValue, targetValue, std::clamp(p, 0.f, 1.f))));
        // Progress comes from elapsed time, not frame count: 0.05 s into a 0.2 s fade p is 0.25,
        // so a show has alpha 0.25 and a hide 0.75. Without a positive duration p is 1 at once.
        p = appearDuration > 0.f ? static_cast<float>((world.Time().unscaledTime - t0) / appearDuration) : 1.f;
        if (engine::CanvasGroup* group = _canvasGroup.Get())
            group->alpha = std::lerp(startValue, targetValue, std::clamp(p, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    // The loop last scaled by a progress below 1, so the exact target is set here.
    if (animateSize) GetTransform().SetLocalScale(glm::vec3(targetValue));
    if (engine::CanvasGroup* group = _canvasGroup.Get()) group->alpha = targetValue;
    finish();
}

void UIEffect::CheckAutoHide() {
    if (autoHideDelay < 0.f) return;
    DelayCall::StartDelayCall<UIEffect>(autoHideDelay, this, [](UIEffect& effect) { effect.TryAutoHide(); });
}

void UIEffect::TryAutoHide() {
    // With a delay of 3 the show must be over 2.7 s old. Shows at 0 and 2 with 0.2 s fades bring
    // checks at about 3.2 and 5.2: the first finds an age of 1.2 and does nothing, the second
    // finds 3.2 and hides.
    if (GetWorld().Time().time - _lastShowTime > 0.9 * autoHideDelay) HideSelf(false);
}

void UIEffect::DelayDisable() {
    DelayCall::StartDelayCall<UIEffect>(0.f, this, [](UIEffect& effect) { effect.DisableSelf(); });
}

void UIEffect::DestroySelf() { GetWorld().Destroy(&GetGameObject()); }

void UIEffect::DisableSelf() { GetGameObject().SetActive(false); }

}  // namespace game
