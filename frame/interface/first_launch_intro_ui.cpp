/*
 * Plays a one-time intro: lines typed out letter by letter, then a fade. Awake either removes the
 * object or starts IntroRoutine, which awaits the typing, pausing and fading routines in turn.
 * Update only sets _skipped, and the typing and the pauses watch that flag to finish early.
 */
#include "frame/interface/first_launch_intro_ui.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/task.hpp"

namespace game {

void FirstLaunchIntroUI::Awake() {
    engine::World& world = GetWorld();
    if (skipIfShownBefore && world.Prefs().GetInt(PREF_KEY, 0) == 1) {
        // Destruction is deferred, so Update may still run once; this flag makes it return.
        _removed = true;
        world.Destroy(&GetGameObject());
        return;
    }
    if (engine::CanvasGroup* group = rootGroup.Get()) {
        group->alpha = 1.f;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    // Hidden up front, so later lines do not show while the first is being typed.
    for (const auto& line : texts)
        if (engine::TextGraphic* label = line.Get()) label->maxVisibleCharacters = 0;
    StartCoroutine(IntroRoutine());
}

void FirstLaunchIntroUI::Update() {
    if (_removed) return;
    const engine::InputSystem& input = GetWorld().Input();
    // Never reset, so one click or touch cuts short all the waits that follow.
    if (input.GetMouseButtonDown(0) || input.TouchCount() > 0) _skipped = true;
}

// Counts unscaled time, so the pause also ends while the game time is stopped.
engine::Routine FirstLaunchIntroUI::WaitRealtimeOrSkip(float seconds) {
    float waited = 0.f;
    while (waited < seconds && !_skipped) {
        co_await engine::NextFrame();
        waited += GetWorld().Time().unscaledDeltaTime;
    }
}

engine::Routine FirstLaunchIntroUI::IntroRoutine() {
    // Copied: the list may change while the routine waits.
    const std::vector<engine::Handle<engine::TextGraphic>> lines = texts;
    for (const auto& line : lines) {
        if (!line) continue;
        co_await TypeText(line);
        co_await WaitRealtimeOrSkip(pauseAfterLine);
        // The lines not yet reached stay hidden, and the routine goes straight on to the fade.
        if (_skipped) break;
    }
    co_await WaitRealtimeOrSkip(delayBeforeHide);
    co_await FadeOutAndClose();
    engine::World& world = GetWorld();
    world.Prefs().SetInt(PREF_KEY, 1);
    world.Prefs().Save();
    // Also covers an intro without a canvas group, where FadeOutAndClose returns early and
    // destroys nothing.
    GetGameObject().SetActive(false);
}

engine::Routine FirstLaunchIntroUI::TypeText(engine::Handle<engine::TextGraphic> tmp) {
    engine::TextGraphic* label = tmp.Get();
    if (!label) co_return;
    const int total = label->CharacterCount();
    if (total == 0) co_return;
    // Starts at zero and includes the total, so 3 characters take 4 delays. The label is fetched
    // anew each step because it may vanish during a wait.
    for (int visible = 0; visible <= total; ++visible) {
        label = tmp.Get();
        if (!label) co_return;
        label->maxVisibleCharacters = visible;
        if (_skipped) {
            label->maxVisibleCharacters = total;
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(typeCharDelay);
    }
}

engine::Routine FirstLaunchIntroUI::FadeOutAndClose() {
    engine::CanvasGroup* group = rootGroup.Get();
    if (!group) co_return;
    const engine::Handle<engine::CanvasGroup> handle(group);
    const float a0 = group->alpha;
    // Input passes through from the start of the fade, not only at its end.
    group->blocksRaycasts = false;
    group->interactable = false;
    float elapsed = 0.f;
    while (elapsed < fadeOutDuration) {
        elapsed += GetWorld().Time().unscaledDeltaTime;
        const float p = fadeOutDuration > 0.f ? std::clamp(elapsed / fadeOutDuration, 0.f, 1.f) : 1.f;
        // Scales from the starting alpha: from 0.8, a quarter of the way through gives 0.6.
        if (engine::CanvasGroup* g = handle.Get()) g->alpha = a0 * (1.f - p);
        co_await engine::NextFrame();
    }
    // Needed for a zero duration, where the loop never runs.
    if (engine::CanvasGroup* g = handle.Get()) g->alpha = 0.f;
    // Deferred to the end of the frame, after the caller has stored the flag.
    GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
