/*
 * Declares the scrollbar control, which keeps a direction, a raw value, a handle length and a step
 * count. Changes to these are pushed to the handle's anchors, while pointer input travels the
 * other way and arrives as a new value.
 */
#pragma once
// A handle in a track: value 0..1 is the handle's place, size 0..1 its length.
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Optional: without it the value still works, but nothing is drawn or moved.
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float Value() const;
    void SetValue(float v) { Set(v, true); }
    // For owners that mirror their own state here, such as a scroll view, and must not be called
    // back.
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return _size; }
    void SetSize(float s);
    /// 0 or 1: continuous; otherwise the value snaps to that many steps.
    int NumberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int n);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d);

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // Dragging starts at once, without the usual minimum pointer movement.
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnPointerDown(PointerEventData& eventData) override;

    void OnEnable() override;

    static void Describe(TypeBuilder<Scrollbar>& t);

private:
    void Set(float v, bool sendCallback);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    // Index into a glm::vec2: 0 is x, 1 is y.
    int Axis() const { return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1; }
    bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    Direction _direction = Direction::LeftToRight;
    // Kept unsnapped; read it through Value() to get the step applied.
    float _value = 0.f;
    float _size = 0.2f;
    int _numberOfSteps = 0;
};

}  // namespace engine
