/*
 * Maps a pointer position along a track to a value in 0..1, and that value back to the handle's
 * anchors. Pointer events pass the button and interactable checks, then become a value that goes
 * through one setter, which clamps it, redraws the handle and notifies listeners. The raw value is
 * stored and step snapping is applied on reading, so comparisons and notifications use the snapped
 * one.
 */
#include "engine/ui/scrollbar.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {

float Scrollbar::Value() const {
    float v = _value;
    // With 5 steps the values are 0, 0.25 up to 1: a raw 0.6 becomes round(2.4) / 4 = 0.5. One
    // step is excluded because it would divide by zero.
    if (_numberOfSteps > 1) v = std::round(v * float(_numberOfSteps - 1)) / float(_numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float v, bool sendCallback) {
    const float before = Value();
    _value = std::clamp(v, 0.f, 1.f);
    // A raw change that stays within the same step causes neither a redraw nor a callback.
    if (Value() == before) return;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(Value());
}

void Scrollbar::SetSize(float s) {
    _size = std::clamp(s, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    _numberOfSteps = std::max(0, n);
    Set(_value, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Scrollbar::OnEnable() { UpdateVisuals(); }

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (!handle) return;
    const int axis = Axis();
    // The handle's start covers only the space it leaves free. With size 0.2 and value 0.5 it
    // spans 0.4..0.6; at value 0 it spans 0..0.2, or 0.8..1 when reversed.
    const float moveable = 1.f - _size;
    float start = moveable * Value();
    if (Reversed()) start = 1.f - start - _size;
    glm::vec2 amin(0.f), amax(1.f);
    amin[axis] = start;
    amax[axis] = start + _size;
    handle->SetAnchorMin(amin);
    handle->SetAnchorMax(amax);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = handleRect.Get();
    // The handle's parent is the track, as the handle's anchors are relative to it; our own rect
    // stands in when there is none.
    const RectTransform* track = handle ? dynamic_cast<const RectTransform*>(handle->Parent()) : nullptr;
    if (!track) track = &GetRectTransform();
    const UiRect r = track->Rect();
    const int axis = Axis();
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position,
                                                                  eventData.PressEventCamera(), local))
        return;
    const float length = r.Size()[axis];
    const float handleLength = length * _size;
    // On a track of 200 with size 0.2 the handle is 40 long and travels 160, so a pointer 100 from
    // the start gives (100 - 20) / 160 = 0.5. A handle filling the track cannot move, and the
    // early return avoids dividing by zero.
    const float travel = length - handleLength;
    if (travel <= 0.f) return;
    // The handle's centre follows the pointer.
    float n = std::clamp((local[axis] - r.Min()[axis] - handleLength * 0.5f) / travel, 0.f, 1.f);
    if (Reversed()) n = 1.f - n;
    SetValue(n);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
    // The base runs before the checks so that press state and selection are handled as for any
    // selectable.
    Selectable::OnPointerDown(eventData);
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Scrollbar::Describe(TypeBuilder<Scrollbar>& t) {
    t.Base<Selectable>();
    t.Field("handleRect", &Scrollbar::handleRect);
    t.Field("direction", &Scrollbar::_direction);
    t.Field("value", &Scrollbar::_value);
    t.Field("size", &Scrollbar::_size);
    t.Field("numberOfSteps", &Scrollbar::_numberOfSteps);
    t.Field("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace engine
