/*
 * Start checks the panel and launches a coroutine that lowers the group's alpha frame by frame,
 * then switches off its input.
 */
#include "frame/utilities/fade_out_panel.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"

namespace game {

void FadeOutPanel::Start() {
    if (!panel.Get()) {
        engine::LogError("FadeOutPanel: CanvasGroup не назначен");
        return;
    }
    StartCoroutine(Fade());
}

engine::Routine FadeOutPanel::Fade() {
    engine::CanvasGroup* group = panel.Get();
    if (!group) co_return;
    const float startAlpha = group->alpha;
    float elapsed = 0.f;
    while (elapsed < fadeDuration) {
        elapsed += GetWorld().Time().deltaTime;
        // The panel may be destroyed while it fades.
        group = panel.Get();
        if (!group) co_return;
        // Scales the starting alpha: from 0.8 the panel is at 0.4 halfway through. A duration of 0
        // skips the loop, so nothing divides by it.
        group->alpha = startAlpha * (1.f - std::clamp(elapsed / fadeDuration, 0.f, 1.f));
        co_await engine::NextFrame();
    }
    group = panel.Get();
    if (!group) co_return;
    group->alpha = 0.f;
    group->interactable = false;
    group->blocksRaycasts = false;
}

}  // namespace game
