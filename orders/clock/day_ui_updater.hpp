/*
 * Declares a component that receives the day, hour and minute as plain integers and reaches its
 * two target texts through handles, so it does not own them.
 */
#pragma once
// Mirrors the working-day clock into the texts of another panel.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class DayUIUpdater final : public engine::Component {
public:
    engine::Handle<engine::TextGraphic> dayText;
    engine::Handle<engine::TextGraphic> timerText;
    /// The day word.
    TranslatableString Day;

    void UpdateUI(int day, int hour, int minute);

    void OnEnable() override;
    void OnDisable() override;

    // The three public fields are registered by name; _listener is left out, so a listener id does
    // not enter the described data.
    static void Describe(engine::TypeBuilder<DayUIUpdater>& t) {
        t.Field("dayText", &DayUIUpdater::dayText);
        t.Field("timerText", &DayUIUpdater::timerText);
        t.Field("Day", &DayUIUpdater::Day);
    }

private:
    engine::ListenerId _listener;
};

}  // namespace game
