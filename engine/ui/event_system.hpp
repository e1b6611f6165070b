#pragma once
// Turns the world's mouse and touch input into interface events, once per
// frame in the input-events phase (driven by the UI system). Only the current
// event system (the first enabled) processes input.
//
// Rules, per pointer (the mouse's three buttons; each finger):
// - Everything under the pointer is found by RaycastAll; the topmost hit is
//   the pointer's current object. Events go up the hierarchy from it to the
//   first object with a handler for that event.
// - Enter/exit: every object from the current one up to the first common
//   parent with the previous one gets enter (or exit).
// - Press: the selection is cleared unless the pressed object (or a parent)
//   is selectable; pointer down goes to the first handler; the drag target is
//   the first drag handler, told OnInitializePotentialDrag at once. Presses on
//   the same object within 0.3 s count up clickCount.
// - Drag begins once the pointer is pixelDragThreshold pixels from where it
//   was pressed (at once when a handler cleared useDragThreshold); a press
//   object that is not the drag target then gets pointer up and loses its click.
// - Release: pointer up to the pressed object; click if released over the
//   same click handler that was pressed; then, if dragging, drop to the
//   receiver under the pointer, and only then end drag to the dragged object.
// - The wheel scrolls the first scroll handler under the mouse.
// - While the cursor is locked the mouse is over nothing.
#include <map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/pointer_event_data.hpp"

namespace engine {

class UiSystem;

class EventSystem : public Component {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;
    static constexpr double kMultiClickSeconds = 0.3;

    /// The current event system of World::Current(); null when there is none.
    static EventSystem* Current();

    int pixelDragThreshold = 10;
    /// Selected when the event system starts.
    Handle<GameObject> firstSelectedGameObject;

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    /// Deselects the current object, then selects `go` (null: nothing). Refused (logged)
    /// when called from inside a select or deselect handler.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& eventData);
    bool AlreadySelecting() const { return _selecting; }

    /// Whether the pointer is over an interface element: -1 is the mouse; a finger id for touches.
    bool IsPointerOverGameObject(int pointerId = kMouseLeftId) const;
    /// Every interface hit under eventData.position, topmost first: overlay canvases by sorting
    /// order above camera canvases, then the canvas's sorting order, then hierarchy order
    /// (later siblings on top), then distance.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    /// The pointer's state as of this frame; null for a pointer not seen (or a lifted finger).
    PointerEventData* GetPointerEventData(int pointerId);

    /// One frame of input; the UI system calls it.
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static void Describe(TypeBuilder<EventSystem>& t) {
        t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
        t.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
    }

private:
    PointerEventData& Pointer(int id, bool& created);
    RaycastResult FirstHit(const PointerEventData& data);
    void SendUpdateToSelected();
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);

    std::map<int, PointerEventData> _pointers;
    Handle<GameObject> _selected;
    bool _selecting = false;
    UiSystem* _system = nullptr;  // the world's UI system; the world outlives its components
    std::vector<RaycastResult> _hits;
};

}  // namespace engine
