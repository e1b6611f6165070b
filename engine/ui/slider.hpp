#pragma once
// A value between minValue and maxValue, set by dragging along the slider or from code.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    /// Stretched from the start to the value.
    Handle<RectTransform> fillRect;
    /// Placed at the value.
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const { return _value; }
    /// Clamped (and rounded with wholeNumbers); raises onValueChanged when it changed.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    float MinValue() const { return _minValue; }
    /// Re-clamps the value (which may notify).
    void SetMinValue(float v);
    float MaxValue() const { return _maxValue; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool v);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

    void OnEnable() override;

    static void Describe(TypeBuilder<Slider>& t);

private:
    float ClampValue(float v) const;
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const { return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1; }
    bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    Direction _direction = Direction::LeftToRight;
    float _minValue = 0.f;
    float _maxValue = 1.f;
    bool _wholeNumbers = false;
    float _value = 0.f;
};

}  // namespace engine
