/*
 * Pointer clicks go through Press, so both routes share its active and interactable checks.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Press();
}

}  // namespace engine
