/*
 * Raises an event when server time enters a date window. OnEnable checks first and may destroy the
 * object; Start then polls if an interval is set. Polling only matters with
 * DestroyIfNotTriggeredOnStart off.
 */
#include "frame/utilities/time/date_range_event_trigger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/utilities/time/server_time_manager.hpp"

namespace game {

void DateRangeEventTrigger::OnEnable() {
    if (!Check() && DestroyIfNotTriggeredOnStart) GetWorld().Destroy(&GetGameObject());
}

void DateRangeEventTrigger::Start() {
    if (checkInterval > 0) StartCoroutine(CheckLoop());
}

bool DateRangeEventTrigger::Check() {
    const bool inside = dateRange.IsWithinRange(ServerTimeManager::GetCurrentServerTime());
    if (!inside) {
        eventTriggered = false;
    } else if (!eventTriggered) {
        // Set first so a listener that checks again does not raise a second time.
        eventTriggered = true;
        onDateRangeActive.Raise();
    }
    return inside;
}

engine::Routine DateRangeEventTrigger::CheckLoop() {
    // Ends once the event is raised; further checks come from OnEnable or callers.
    while (!eventTriggered) {
        Check();
        co_await engine::WaitForSeconds(checkInterval);
    }
}

}  // namespace game
