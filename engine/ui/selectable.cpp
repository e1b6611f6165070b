/*
 * Tracks pointer and selection events for an interactive control and derives its visual state and
 * tint from them on demand. The event handlers only set flags, while the state is worked out at
 * each query, so changes to interactability show without any notification. Selection goes through
 * the event system, and the selected flag changes when its select and deselect events arrive here.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

RectTransform& Selectable::GetRectTransform() const { return *GetGameObject().ReplaceTransform<RectTransform>(); }

void Selectable::Awake() {
    GetGameObject().ReplaceTransform<RectTransform>();
    // A graphic assigned beforehand is kept; otherwise one on the same object is used.
    if (!targetGraphic.Get()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    // Cleared here so that a control enabled again does not still look pressed, hovered or
    // selected.
    _pointerDown = false;
    _pointerInside = false;
    _hasSelection = false;
}

EventSystem* Selectable::CurrentEventSystem() const {
    auto* ui = GetWorld().GetSystem<UiSystem>();
    return ui ? ui->CurrentEventSystem() : nullptr;
}

bool Selectable::IsInteractable() const {
    // Both the control's own switch and the canvas groups must allow it.
    return _interactable && CanvasGroup::GroupsAllowInteraction(GetGameObject());
}

// The order of the tests is the priority: a disabled control shows as disabled even while held,
// and a selected one does not show hovering.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

glm::vec4 Selectable::CurrentTint() const {
    // White leaves the graphic's colour unchanged when multiplied.
    if (transition != Transition::ColorTint) return glm::vec4(1.f);
    glm::vec4 c = colors.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    return c * colors.colorMultiplier;
}

void Selectable::Select() {
    EventSystem* es = CurrentEventSystem();
    // Skips the request while a selection change is already under way, so a select or deselect
    // handler calling this does not nest another change.
    if (!es || es->AlreadySelecting()) return;
    es->SetSelectedGameObject(&GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable())
        if (EventSystem* es = eventData.GetEventSystem()) es->SetSelectedGameObject(&GetGameObject(), eventData);
    // Recorded even when not interactable; the state query tests for disabled first, so the press
    // stays invisible until interaction is allowed.
    _pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { _pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { _pointerInside = false; }
void Selectable::OnSelect(BaseEventData&) { _hasSelection = true; }
void Selectable::OnDeselect(BaseEventData&) { _hasSelection = false; }

void Selectable::Describe(TypeBuilder<Selectable>& t) {
    // Goes through the accessors, unlike the plain fields below.
    t.Property("interactable", &Selectable::Interactable, &Selectable::SetInteractable);
    t.Field("transition", &Selectable::transition);
    t.Field("colors", &Selectable::colors);
    t.Field("targetGraphic", &Selectable::targetGraphic);
}

}  // namespace engine
