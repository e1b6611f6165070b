#include "cars/parts/bolt.hpp"

#include <cmath>

#include "engine/anim/animator_state.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"

namespace game {

void Bolt::SetActive(bool isSet) {
    engine::LogInfo("Bolt SetActive = {}", isSet ? "True" : "False");
    if (engine::GameObject* view = boltView.Get()) {
        view->SetActive(isSet);
        view->GetTransform().SetLocalPosition({0.f, 0.f, 0.f});
    }
    if (engine::GameObject* marker = NotivicationView.Get()) marker->SetActive(true);
    if (auto* collider = GetComponent<engine::BoxCollider>()) collider->SetEnabled(isSet);
}

engine::Task<void> Bolt::PlayUnscrewAnimation() {
    isAnim = true;
    _endEventSeen = false;
    const unsigned run = ++_unscrewRun;
    engine::Handle<engine::Animator> anim = animator;
    if (!anim) {
        // Without an animator nothing would ever end the wait or the busy flag.
        engine::LogWarning("Bolt '{}' has no animator: unscrewed at once", GetGameObject().Name());
        OnUnscrewFinished();
        co_return;
    }
    // The waits below may outlive the bolt: after the first one it is reached by handle only.
    const engine::Handle<Bolt> self = this;
    engine::World& world = GetWorld();
    anim->SetTrigger(kUnscrewTrigger);
    engine::LogInfo("▶ Trigger Unscrew");
    const double asked = world.Time().time;
    while (anim && !anim->GetCurrentAnimatorStateInfo(0).IsName(kUnscrewState)) {
        // An animator that never enters the state (a wrong controller, a disabled
        // animator) would hold the bolt, and with it bolt mode, for good.
        if (world.Time().time - asked >= kStateTimeoutSeconds) {
            if (Bolt* bolt = self.Get()) bolt->ReleaseWithoutEvent("the animator never reached \"Bolt Unscrew\"");
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (!anim) {
        if (Bolt* bolt = self.Get()) bolt->ReleaseWithoutEvent("its animator is gone");
        co_return;
    }
    engine::LogInfo("✔ В состоянии Bolt Unscrew");
    const engine::AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    // A state without a clip has length 0; one held at speed 0 would never end.
    if (state.length <= 0.f || !std::isfinite(state.length)) {
        engine::LogWarning("У состояния Bolt Unscrew нет клипа!");
    } else {
        // The length is already the clip's seconds divided by the animator's and the state's speed.
        co_await engine::WaitForSeconds(static_cast<double>(state.length) + 0.05);
        engine::LogInfo("🎉 Анимация завершена");
    }
    if (Bolt* bolt = self.Get()) bolt->ArmEndEventTimeout(run);
}

void Bolt::ArmEndEventTimeout(unsigned run) {
    if (!isAnim || _endEventSeen) return;
    if (GetGameObject().ActiveInHierarchy() && !GetGameObject().IsDestroyPending()) {
        StartCoroutine(AwaitEndEvent(run));
    } else {
        ReleaseWithoutEvent("its object went inactive before the end event");
    }
}

engine::Task<void> Bolt::AwaitEndEvent(unsigned run) {
    co_await engine::WaitForSeconds(kEndEventTimeoutSeconds);
    if (run == _unscrewRun && isAnim && !_endEventSeen)
        ReleaseWithoutEvent("the unscrew animation's end event did not come");
}

void Bolt::ReleaseWithoutEvent(const char* why) {
    engine::LogWarning("Bolt '{}': {}; the bolt is released without it", GetGameObject().Name(), why);
    if (engine::GameObject* view = boltView.Get()) view->SetActive(false);
    isAnim = false;
}

void Bolt::PlayUnScrew() {
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger(kUnscrewTrigger);
}

void Bolt::OnUnscrewFinished() {
    engine::LogInfo("OnUnscrewFinished");
    _endEventSeen = true;
    if (engine::GameObject* view = boltView.Get()) view->SetActive(false);
    if (GetGameObject().ActiveInHierarchy()) {
        StartCoroutine(SettleAfterUnscrew());
    } else {
        isAnim = false;  // a hidden bolt has no frames left to wait for
    }
}

engine::Task<void> Bolt::SettleAfterUnscrew() {
    co_await engine::NextFrame();
    co_await engine::WaitForSeconds(kSettleSeconds);
    isAnim = false;
}

}  // namespace game
