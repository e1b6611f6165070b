#pragma once
// What the event system hands to interface handlers.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"

namespace engine {

class Camera;
class GraphicRaycaster;
class EventSystem;

/// One interface element under a screen point.
struct RaycastResult {
    Handle<GameObject> gameObject;
    Handle<GraphicRaycaster> module;
    /// From the event camera to the hit; 0 on overlay canvases.
    float distance = 0.f;
    /// Position in the raycaster's result list before sorting.
    int index = 0;
    /// Draw order within the canvas: higher is drawn later (on top).
    int depth = 0;
    int sortingOrder = 0;
    glm::vec3 worldPosition{0.f};
    glm::vec3 worldNormal{0.f, 0.f, -1.f};
    glm::vec2 screenPosition{0.f};

    bool IsValid() const { return gameObject.Get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : _eventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;
    /// A handler may mark the event used; the event system does not consult it.
    bool used = false;
    void Use() { used = true; }
    EventSystem* GetEventSystem() const { return _eventSystem; }
    GameObject* SelectedObject() const;

private:
    EventSystem* _eventSystem;  // the world's event system; outlives the call that hands this out
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

/// One pointer (a mouse button or a finger) as the event system tracks it from frame to frame.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    /// Mouse: -1 left, -2 right, -3 middle. Touch: the finger id.
    int pointerId = -1;
    /// Pixels, origin at the bottom-left of the screen.
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};
    glm::vec2 pressPosition{0.f};
    glm::vec2 scrollDelta{0.f};
    InputButton button = InputButton::Left;
    /// Presses on the same object within 0.3 s of each other count up.
    int clickCount = 0;
    /// Unscaled time of the last press.
    double clickTime = 0.0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    /// The object (or its handling parent) the pointer is over.
    Handle<GameObject> pointerEnter;
    /// The object that received the press (pointer down or, failing that, click handler).
    Handle<GameObject> pointerPress;
    /// The previous pointerPress.
    Handle<GameObject> lastPress;
    /// The object under the pointer at the press, handler or not.
    Handle<GameObject> rawPointerPress;
    /// The click handler found at the press.
    Handle<GameObject> pointerClick;
    /// The object receiving drag events.
    Handle<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// Every object that got an enter and no exit yet.
    std::vector<Handle<GameObject>> hovered;

    /// Sets pointerPress, keeping the previous one in lastPress.
    void SetPointerPress(GameObject* go) {
        Handle<GameObject> next(go);
        if (next == pointerPress) return;
        lastPress = pointerPress;
        pointerPress = next;
    }
    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
    bool IsScrolling() const { return scrollDelta.x != 0.f || scrollDelta.y != 0.f; }
    /// The event camera of the canvas hit at the press (null: screen space).
    Camera* PressEventCamera() const;
    /// The event camera of the canvas currently under the pointer.
    Camera* EnterEventCamera() const;
    GameObject* EnterObject() const { return pointerEnter.Get(); }
    GameObject* PressObject() const { return pointerPress.Get(); }
    GameObject* DragObject() const { return pointerDrag.Get(); }
};

}  // namespace engine
