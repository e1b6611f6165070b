/*
 * Slides a panel between two stored positions in a coroutine and reports the end of a slide
 * through events. Awake derives both positions and must run before a slide can use them. Toggle,
 * Open and Close lead to StartSlide and do nothing while a slide is running; after Awake the open
 * state changes when a slide ends, not when it starts.
 */
#include "frame/interface/slide_panel_toggle.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/task.hpp"

namespace game {

void SlidePanelToggle::Awake() {
    engine::RectTransform* rect = panel.Get();
    if (!rect) {
        engine::LogError("[SlidePanelToggle] Не назначен panel.");
        SetEnabled(false);
        return;
    }
    // The panel must sit at its open position in the scene, even when it starts closed: with x 100
    // and distance 400, closed is x -300.
    _openPos = rect->AnchoredPosition();
    _closedPos = _openPos - glm::vec2(distance, 0.f);
    _isOpen = !startClosed;
    rect->SetAnchoredPosition(_isOpen ? _openPos : _closedPos);
    UpdateIcon();
    if (engine::Button* button = toggleButton.Get()) button->onClick.AddListener(this, &SlidePanelToggle::Toggle);
}

void SlidePanelToggle::Toggle() {
    if (_isAnimating) return;
    StartSlide(!_isOpen);
}

void SlidePanelToggle::Open() {
    if (_isAnimating || _isOpen) return;
    StartSlide(true);
}

void SlidePanelToggle::Close() {
    if (_isAnimating || !_isOpen) return;
    StartSlide(false);
}

void SlidePanelToggle::StartSlide(bool opening) {
    engine::RectTransform* rect = panel.Get();
    if (!rect) return;
    if (_slide) StopCoroutine(_slide);
    _slide = StartCoroutine(Slide(rect->AnchoredPosition(), opening ? _openPos : _closedPos, opening));
}

engine::Routine SlidePanelToggle::Slide(glm::vec2 from, glm::vec2 to, bool opening) {
    _isAnimating = true;
    SetButtonInteractable(false);
    float t = 0.f;
    // A duration of zero or less skips the loop, which also avoids the division, and the panel
    // jumps to its target below.
    while (t < 1.f && duration > 0.f) {
        t += GetWorld().Time().unscaledDeltaTime / duration;
        if (engine::RectTransform* rect = panel.Get())
            rect->SetAnchoredPosition(from + (to - from) * ease.Evaluate(std::clamp(t, 0.f, 1.f)));
        co_await engine::NextFrame();
    }
    if (engine::RectTransform* rect = panel.Get()) rect->SetAnchoredPosition(to);
    _isOpen = opening;
    UpdateIcon();
    // Listeners run while _isAnimating is still true, so a Toggle, Open or Close called from one
    // has no effect.
    if (opening) onOpened.Invoke();
    else onClosed.Invoke();
    SetButtonInteractable(true);
    _isAnimating = false;
}

void SlidePanelToggle::UpdateIcon() {
    if (engine::Image* image = toggleIcon.Get()) image->sprite = _isOpen ? closeIcon : openIcon;
}

void SlidePanelToggle::SetButtonInteractable(bool interactable) {
    if (engine::Button* button = toggleButton.Get()) button->SetInteractable(interactable);
}

void SlidePanelToggle::RecomputePositions() {
    engine::RectTransform* rect = panel.Get();
    if (!rect) return;
    const glm::vec2 current = rect->AnchoredPosition();
    // A closed panel now at x 50 with distance 400 gives open 450 and closed 50.
    _openPos = _isOpen ? current : current + glm::vec2(distance, 0.f);
    _closedPos = _openPos - glm::vec2(distance, 0.f);
}

}  // namespace game
