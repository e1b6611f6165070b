#pragma once
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

/// Raises onClick when clicked with the left button while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    /// A click from code (keyboard submit, tests); same conditions as the pointer.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

    static void Describe(TypeBuilder<Button>& t) {
        t.Base<Selectable>();
        t.Field("onClick", &Button::onClick);
    }
};

}  // namespace engine
