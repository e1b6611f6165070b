#pragma once
// A button that tells apart press, click, double click and long press. A long
// press swallows its click; a double click raises the click on its first
// press and the double click on its second.
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/ui_event.hpp"

namespace game {

class UIBtn final : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerClickHandler,
                    public engine::IPointerUpHandler {
public:
    engine::UiEvent<> _OnPointerDown;
    engine::UiEvent<> _OnPointerClick;
    engine::UiEvent<> _OnPointerDoubleClick;
    engine::UiEvent<> _OnPointerLongClick;
    /// Seconds of game time a press must last to count as long.
    float _LongClickThreshold = 0.5f;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool LongClickTriggered() const { return _longClickTriggered; }

    static void Describe(engine::TypeBuilder<UIBtn>& t) {
        t.Field("_OnPointerDown", &UIBtn::_OnPointerDown);
        t.Field("_OnPointerClick", &UIBtn::_OnPointerClick);
        t.Field("_OnPointerDoubleClick", &UIBtn::_OnPointerDoubleClick);
        t.Field("_OnPointerLongClick", &UIBtn::_OnPointerLongClick);
        t.Field("_LongClickThreshold", &UIBtn::_LongClickThreshold);
    }

private:
    engine::Routine LongClickCountdown();
    void StopCountdown();

    engine::RoutineHandle _longClickRoutine;
    bool _longClickTriggered = false;
};

}  // namespace game
