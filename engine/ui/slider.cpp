/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle
 * rectangle. Writes from code and from the pointer end in Set, which clamps, compares, stores,
 * redraws and then notifies. The pointer path first turns a screen position into a fraction of the
 * track, and drawing turns the stored value back into such a fraction, so direction matters only
 * in these two conversions.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {

float Slider::ClampValue(float v) const {
    // std::clamp needs its lower bound first, so the limits are ordered here and a range with
    // minValue above maxValue still works.
    float c = std::clamp(v, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    if (_wholeNumbers) c = std::round(c);
    return c;
}

void Slider::Set(float v, bool sendCallback) {
    const float next = ClampValue(v);
    // Compares after clamping: with a range of 0 to 1 and the value at 1, setting 5 changes and
    // notifies nothing.
    if (next == _value) return;
    _value = next;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    if (_maxValue == _minValue) return 0.f;
    // A backwards range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(_minValue + (_maxValue - _minValue) * std::clamp(n, 0.f, 1.f)); }

void Slider::SetMinValue(float v) {
    if (v == _minValue) return;
    _minValue = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == _maxValue) return;
    _maxValue = v;
    Set(_value, true);
    // Set returns early when the value itself is unchanged, yet its position moves: 5 is at 0.5 in
    // 0 to 10 but at 0.25 in 0 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == _wholeNumbers) return;
    _wholeNumbers = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::OnEnable() {
    // Fields filled through Describe skip Set, so the value is brought into range here, without
    // notifying.
    Set(_value, false);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 amin(0.f), amax(1.f);
        // At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        if (Reversed())
            amin[axis] = 1.f - n;
        else
            amax[axis] = n;
        fill->SetAnchorMin(amin);
        fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 amin(0.f), amax(1.f);
        amin[axis] = amax[axis] = Reversed() ? 1.f - n : n;
        handle->SetAnchorMin(amin);
        handle->SetAnchorMax(amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the value spans: the parent of the handle or fill, else the slider itself.
    const RectTransform* area = &GetRectTransform();
    if (RectTransform* h = handleRect.Get(); h && dynamic_cast<RectTransform*>(h->Parent()))
        area = static_cast<RectTransform*>(h->Parent());
    else if (RectTransform* f = fillRect.Get(); f && dynamic_cast<RectTransform*>(f->Parent()))
        area = static_cast<RectTransform*>(f->Parent());
    const UiRect r = area->Rect();
    const int axis = Axis();
    // An area without extent along the axis would mean dividing by zero below.
    if (r.Size()[axis] <= 0.f) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position,
                                                                  eventData.PressEventCamera(), local))
        return;
    float n = std::clamp((local[axis] - r.Min()[axis]) / r.Size()[axis], 0.f, 1.f);
    if (Reversed()) n = 1.f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

void Slider::Describe(TypeBuilder<Slider>& t) {
    t.Base<Selectable>();
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("direction", &Slider::_direction);
    t.Field("minValue", &Slider::_minValue);
    t.Field("maxValue", &Slider::_maxValue);
    t.Field("wholeNumbers", &Slider::_wholeNumbers);
    t.Field("value", &Slider::_value);
    t.Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
