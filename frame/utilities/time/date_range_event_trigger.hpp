#pragma once
// Switches scene content on during a season judged by server time.
#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/utilities/time/month_day_range.hpp"

namespace game {

class DateRangeEventTrigger final : public engine::Component {
public:
    MonthDayRange dateRange;
    /// Raised once on entering the window; again only after the date has left it.
    engine::Event<> onDateRangeActive;
    bool eventTriggered = false;
    /// Seconds between checks after the start; <= 0: checked only when enabled.
    float checkInterval = -1.f;
    /// Outside the window when enabled, the object is destroyed.
    bool DestroyIfNotTriggeredOnStart = true;

    void OnEnable() override;
    void Start() override;
    /// True when the server date is inside the window.
    bool Check();

    static void Describe(engine::TypeBuilder<DateRangeEventTrigger>& t) {
        t.Field("dateRange", &DateRangeEventTrigger::dateRange);
        t.Field("eventTriggered", &DateRangeEventTrigger::eventTriggered);
        t.Field("checkInterval", &DateRangeEventTrigger::checkInterval);
        t.Field("DestroyIfNotTriggeredOnStart", &DateRangeEventTrigger::DestroyIfNotTriggeredOnStart);
    }

private:
    engine::Routine CheckLoop();
};

}  // namespace game
