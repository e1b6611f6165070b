/*
 * A press starts a countdown and the release cancels it. If the countdown runs out first, it
 * raises the long click and sets a flag that makes OnPointerClick drop the click; the next press
 * clears the flag.
 */
#include "frame/interface/ui_btn.hpp"

#include "engine/core/world.hpp"
#include "engine/routine/task.hpp"

namespace game {

void UIBtn::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    _longClickTriggered = false;
    _OnPointerDown.Invoke();
    StopCountdown();
    _longClickRoutine = StartCoroutine(LongClickCountdown());
}

void UIBtn::OnPointerUp(engine::PointerEventData& /*eventData*/) { StopCountdown(); }

void UIBtn::OnPointerClick(engine::PointerEventData& eventData) {
    if (_longClickTriggered) return;
    if (eventData.clickCount == 2) {
        _OnPointerDoubleClick.Invoke();
    } else {
        _OnPointerClick.Invoke();
    }
}

void UIBtn::StopCountdown() {
    if (_longClickRoutine) StopCoroutine(_longClickRoutine);
    _longClickRoutine = {};
}

engine::Routine UIBtn::LongClickCountdown() {
    co_await engine::WaitForSeconds(_LongClickThreshold);
    // The routine is about to end, so it drops its own handle and the later release finds nothing
    // to stop.
    _longClickRoutine = {};
    _longClickTriggered = true;
    _OnPointerLongClick.Invoke();
}

}  // namespace game
