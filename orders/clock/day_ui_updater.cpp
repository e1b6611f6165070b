/*
 * Shows the running clock's day and time in two optional labels, drawing the current values when
 * enabled and following time changes until disabled.
 */
#include "orders/clock/day_ui_updater.hpp"

#include <fmt/format.h>

#include "orders/clock/day_controller.hpp"

namespace game {

void DayUIUpdater::OnEnable() {
    DayController* clock = DayController::Instance();
    if (!clock) return;
    UpdateUI(clock->CurrentDay(), clock->CurrentHour(), clock->CurrentMinute());
    // The guard prevents a duplicate subscription, which would leave one listener behind after
    // OnDisable.
    if (!_listener) _listener = DayController::OnTimeChanged().Add(this, &DayUIUpdater::UpdateUI);
}

void DayUIUpdater::OnDisable() {
    DayController::OnTimeChanged().Remove(_listener);
    _listener = {};
}

void DayUIUpdater::UpdateUI(int day, int hour, int minute) {
    if (engine::TextGraphic* text = dayText.Get()) text->SetText(fmt::format("{}: {}", Day.GetString(), day));
    if (engine::TextGraphic* text = timerText.Get()) text->SetText(fmt::format("{:02}:{:02}", hour, minute));
}

}  // namespace game
