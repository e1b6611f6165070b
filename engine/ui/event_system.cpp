/*
 * Turns one frame of mouse or touch state into handler calls on game objects. Process updates the
 * selected object, then handles either the touches or the mouse. Each pointer has a record in
 * _pointers that gets a new position, delta and topmost hit, and the press, move and drag steps
 * then work on that record. The record carries the pressed, dragged and hovered objects from frame
 * to frame, so a release can be matched to the press that began it.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>
#include <numeric>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/execute_events.hpp"
#include "engine/ui/graphic_raycaster.hpp"
#include "engine/ui/ui_camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

GameObject* BaseEventData::SelectedObject() const {
    return _eventSystem ? _eventSystem->CurrentSelectedGameObject() : nullptr;
}

Camera* PointerEventData::PressEventCamera() const {
    GraphicRaycaster* r = pointerPressRaycast.module.Get();
    return r ? r->EventCamera() : nullptr;
}

Camera* PointerEventData::EnterEventCamera() const {
    GraphicRaycaster* r = pointerCurrentRaycast.module.Get();
    return r ? r->EventCamera() : nullptr;
}

namespace {
GameObject* ParentObject(GameObject* go) {
    Transform* p = go ? go->GetTransform().Parent() : nullptr;
    return p ? &p->GetGameObject() : nullptr;
}

// Nearest object found in both parent chains, the two objects included, or null when they share
// none. For a child and its own parent it is the parent.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = ParentObject(x))
        for (GameObject* y = b; y; y = ParentObject(y))
            if (x == y) return x;
    return nullptr;
}

bool ShouldStartDrag(glm::vec2 pressPos, glm::vec2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    const glm::vec2 d = pressPos - currentPos;
    // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100 >=
    // 100, so a drag starts at exactly the threshold.
    return glm::dot(d, d) >= threshold * threshold;
}
}  // namespace

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    auto* ui = w->GetSystem<UiSystem>();
    return ui ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::OnEnable() {
    _system = &EnsureUiSystem(GetWorld());
    _system->AddEventSystem(*this);
}

void EventSystem::OnDisable() {
    if (_system) _system->RemoveEventSystem(*this);
    // Presses, drags and hovers in progress are forgotten here without up, end-drag or exit
    // events. The selection is kept.
    _pointers.clear();
}

void EventSystem::Start() {
    if (GameObject* first = firstSelectedGameObject.Get()) SetSelectedGameObject(first);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& eventData) {
    if (_selecting) {
        LogError("Attempting to select '{}' while already selecting an object", go ? go->Name() : "nothing");
        return;
    }
    // Held for the whole change. Without it, an OnDeselect handler could select another object,
    // and the assignment below would then replace that object without ever sending it OnDeselect.
    _selecting = true;
    if (Handle<GameObject>(go) == _selected) {
        _selecting = false;
        return;
    }
    ExecuteEvents::Execute(_selected.Get(), eventData, &IDeselectHandler::OnDeselect);
    // Set between the two calls: OnDeselect still sees the old object as current, and OnSelect
    // already sees the new one.
    _selected = go;
    ExecuteEvents::Execute(go, eventData, &ISelectHandler::OnSelect);
    _selecting = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.pointerEnter.Get() != nullptr;
}

PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
    auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    if (!_system) return;
    // The loop runs over its own copy, so it does not depend on the system's list staying
    // unchanged.
    const std::vector<GraphicRaycaster*> raycasters = _system->Raycasters();
    for (GraphicRaycaster* r : raycasters)
        if (r->IsActiveAndEnabled() && !r->IsDestroyPending()) r->Raycast(eventData, results);
    if (results.size() < 2) return;
    // One raycaster's hits come sorted already.
    const bool oneModule = std::all_of(results.begin(), results.end(),
                                       [&](const RaycastResult& r) { return r.module == results.front().module; });
    if (oneModule) return;

    // Sort values that need camera and canvas lookups, gathered once per hit so that the
    // comparisons don't repeat them.
    struct Key {
        GraphicRaycaster* module;
        float cameraDepth;
        bool hasCamera;
        int sortPriority;
        int renderPriority;
        Canvas* root;
    };
    std::vector<Key> keys(results.size());
    for (std::size_t i = 0; i < results.size(); ++i) {
        Key& k = keys[i];
        k.module = results[i].module.Get();
        Camera* cam = k.module ? k.module->EventCamera() : nullptr;
        k.hasCamera = cam != nullptr;
        k.cameraDepth = ui_camera::Depth(cam);
        k.sortPriority = k.module ? k.module->SortOrderPriority() : 0;
        k.renderPriority = k.module ? k.module->RenderOrderPriority() : 0;
        Canvas* c = k.module ? k.module->GetCanvas() : nullptr;
        k.root = c ? c->RootCanvas() : nullptr;
    }
    std::vector<std::size_t> idx(results.size());
    std::iota(idx.begin(), idx.end(), 0);
    // Sorts indices rather than hits, so that results and keys stay lined up while the comparison
    // reads both.
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t ia, std::size_t ib) {
        const RaycastResult& a = results[ia];
        const RaycastResult& b = results[ib];
        const Key& ka = keys[ia];
        const Key& kb = keys[ib];
        if (ka.module != kb.module) {
            // Camera depth decides only when both hits have a camera. Otherwise the raycasters'
            // priorities are compared next.
            if (ka.hasCamera && kb.hasCamera && ka.cameraDepth != kb.cameraDepth)
                return ka.cameraDepth > kb.cameraDepth;
            if (ka.sortPriority != kb.sortPriority) return ka.sortPriority > kb.sortPriority;
            if (ka.renderPriority != kb.renderPriority) return ka.renderPriority > kb.renderPriority;
        }
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Hits from two raycasters under one root canvas are ordered by the hierarchy, ahead of
        // their depth values.
        if (ka.root == kb.root && a.module != b.module) {
            GameObject* ga = a.gameObject.Get();
            GameObject* gb = b.gameObject.Get();
            if (ga && gb && ga != gb) return UiSystem::DrawsAfter(ga->GetTransform(), gb->GetTransform());
        }
        // Depth is compared only within one root canvas. Hits under different roots go on to
        // distance.
        if (ka.root == kb.root && a.depth != b.depth) return a.depth > b.depth;
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.index < b.index;
    });
    std::vector<RaycastResult> sorted;
    sorted.reserve(results.size());
    for (std::size_t i : idx) sorted.push_back(results[i]);
    results = std::move(sorted);
}

PointerEventData& EventSystem::Pointer(int id, bool& created) {
    auto it = _pointers.find(id);
    created = it == _pointers.end();
    if (created) {
        it = _pointers.emplace(id, PointerEventData(this)).first;
        it->second.pointerId = id;
    }
    return it->second;
}

RaycastResult EventSystem::FirstHit(const PointerEventData& data) {
    // _hits is a member so its storage is reused from call to call. The hit is returned by value,
    // so the next raycast can't change it.
    RaycastAll(data, _hits);
    for (const RaycastResult& r : _hits)
        if (r.IsValid()) return r;
    return {};
}

void EventSystem::Process() {
    if (!IsActiveAndEnabled()) return;
    // Runs before any pointer event, so the selected object gets its update before a press in this
    // frame can deselect it.
    SendUpdateToSelected();
    // A frame with touches skips the mouse altogether, and the mouse records keep their last
    // state.
    if (GetWorld().Input().TouchCount() > 0)
        ProcessTouches();
    else
        ProcessMouse();
}

void EventSystem::SendUpdateToSelected() {
    GameObject* selected = _selected.Get();
    if (!selected) return;
    BaseEventData data(this);
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
}

void EventSystem::ProcessMouse() {
    InputSystem& in = GetWorld().Input();
    const bool locked = in.CursorLocked();
    const glm::vec2 pos = in.MousePosition();
    bool created = false;
    PointerEventData& left = Pointer(kMouseLeftId, created);
    // A new record has no earlier position, so it takes the current one. The first delta is then
    // zero and not a jump.
    if (created) left.position = pos;
    left.delta = pos - left.position;
    left.position = pos;
    left.scrollDelta = in.MouseScrollDelta();
    left.button = InputButton::Left;
    left.pointerCurrentRaycast = locked ? RaycastResult{} : FirstHit(left);

    // The other buttons share the left button's position and hit.
    constexpr int ids[3] = {kMouseLeftId, kMouseRightId, kMouseMiddleId};
    for (int b = 1; b < 3; ++b) {
        PointerEventData& d = Pointer(ids[b], created);
        d.position = left.position;
        d.delta = left.delta;
        d.scrollDelta = left.scrollDelta;
        d.button = static_cast<InputButton>(b);
        d.pointerCurrentRaycast = left.pointerCurrentRaycast;
    }

    // Handlers may add or remove pointers; map nodes stay put, so the references hold.
    ProcessPress(left, in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), false);
    ProcessMove(left);
    ProcessDrag(left);
    for (int b = 1; b < 3; ++b) {
        PointerEventData& d = Pointer(ids[b], created);
        ProcessPress(d, in.GetMouseButtonDown(b), in.GetMouseButtonUp(b), false);
        ProcessDrag(d);
    }
    if (left.IsScrolling()) {
        GameObject* target =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject.Get());
        ExecuteEvents::ExecuteHierarchy(target, left, &IScrollHandler::OnScroll);
    }
}

void EventSystem::ProcessTouches() {
    InputSystem& in = GetWorld().Input();
    for (int i = 0; i < in.TouchCount(); ++i) {
        const Touch t = in.GetTouch(i);
        bool created = false;
        PointerEventData& data = Pointer(t.fingerId, created);
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger can be new without a Began phase, for example after OnDisable cleared the
        // records. Starting from its own position makes the first delta zero in that case too.
        if (pressed || created) data.position = t.position;
        data.delta = pressed ? glm::vec2(0.f) : t.position - data.position;
        data.position = t.position;
        data.button = InputButton::Left;
        data.scrollDelta = glm::vec2(0.f);
        // A canceled touch hits nothing, so the release in ProcessPress finds no click handler and
        // no drop receiver. The pressed object still gets pointer up and a dragged one still gets
        // end drag.
        data.pointerCurrentRaycast = t.phase == TouchPhase::Canceled ? RaycastResult{} : FirstHit(data);
        ProcessPress(data, pressed, released, true);
        if (!released) {
            ProcessMove(data);
            ProcessDrag(data);
        } else {
            // Ends the life of data, so nothing may use the reference after this. The click count
            // goes with the record, and the next touch starts afresh.
            _pointers.erase(t.fingerId);
        }
    }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (Handle<GameObject>(selectable) != _selected) SetSelectedGameObject(nullptr, data);
}

// Runs the press part and then the release part, so a button pressed and released within one frame
// still gets both and can click. The touch flag picks how hover is handled.
void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
    if (pressed) {
        data.eligibleForClick = true;
        data.delta = glm::vec2(0.f);
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;
        // Comes before pointer down, so a handler that selects its object there doesn't have the
        // selection cleared again.
        DeselectIfSelectionChanged(currentOverGo, data);
        // A new finger has no hover from earlier frames, so enter is sent here to arrive before
        // pointer down. The mouse gets its hover from ProcessMove.
        if (touch && data.pointerEnter.Get() != currentOverGo) HandlePointerExitAndEnter(data, currentOverGo);

        GameObject* newPressed =
            ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IPointerDownHandler::OnPointerDown);
        GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        // An object that handles clicks but not pointer down still counts as the pressed one.
        if (!newPressed) newPressed = newClick;
        const double now = GetWorld().Time().unscaledTime;
        // The time runs from the previous press, not the first. Presses on one object at 0.0, 0.2
        // and 0.4 s count 1, 2 and 3, and one at 0.8 s starts again at 1.
        if (newPressed && Handle<GameObject>(newPressed) == data.lastPress) {
            if (now - data.clickTime < kMultiClickSeconds)
                ++data.clickCount;
            else
                data.clickCount = 1;
        } else {
            data.clickCount = 1;
        }
        data.SetPointerPress(newPressed);
        data.rawPointerPress = currentOverGo;
        data.pointerClick = newClick;
        data.clickTime = now;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        // Whatever lies under the pointer now (a handler above may have moved things).
        currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
        GameObject* pressedClick = data.pointerClick.Get();
        // ProcessDrag clears eligibleForClick when the drag target is not the pressed object. An
        // object that is both stays eligible, so a drag released over it can still click.
        if (pressedClick && pressedClick == clickHandler && data.eligibleForClick)
            ExecuteEvents::Execute(pressedClick, data, &IPointerClickHandler::OnPointerClick);
        // Drop reaches the receiver before end-drag reaches the dragged object.
        const bool wasDragging = data.dragging && data.pointerDrag.Get();
        if (wasDragging) ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IDropHandler::OnDrop);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress.Reset();
        data.pointerClick.Reset();
        // The press fields are already cleared at this point, but dragging and pointerDrag still
        // hold while the handler runs.
        if (wasDragging) ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IEndDragHandler::OnEndDrag);
        data.dragging = false;
        data.pointerDrag.Reset();
        if (touch) {
            HandlePointerExitAndEnter(data, nullptr);
        } else if (currentOverGo != data.pointerEnter.Get()) {
            // The pointer moved in the frame of the release, and ProcessMove has not run yet.
            // Passing null first exits everything hovered, so parents shared by the old and new
            // object get exit and then enter again.
            HandlePointerExitAndEnter(data, nullptr);
            HandlePointerExitAndEnter(data, currentOverGo);
        }
    }
}

void EventSystem::ProcessMove(PointerEventData& data) {
    // The mouse's ids are negative, so a locked cursor doesn't affect fingers.
    const bool locked = data.pointerId < 0 && GetWorld().Input().CursorLocked();
    HandlePointerExitAndEnter(data, locked ? nullptr : data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag.Get()) return;
    if (data.pointerId < 0 && GetWorld().Input().CursorLocked()) return;
    // Measured from the press position and not from the last frame, so slow movement adds up: at 3
    // pixels a frame and a threshold of 10, the drag begins on the fourth frame.
    if (!data.dragging &&
        ShouldStartDrag(data.pressPosition, data.position, float(pixelDragThreshold), data.useDragThreshold)) {
        ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute(data.pointerPress.Get(), data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.SetPointerPress(nullptr);
        data.rawPointerPress.Reset();
    }
    // Also reached in the frame that began the drag, so OnDrag follows OnBeginDrag at once.
    ExecuteEvents::Execute(data.pointerDrag.Get(), data, &IDragHandler::OnDrag);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    // pointerEnter can be null while hovered still has entries, when the object under the pointer
    // is gone but its parents are not. They get exit here and may be entered again below. The loop
    // runs over a copy, so handlers can't disturb it.
    if (!newEnter || !data.pointerEnter.Get()) {
        const auto hovered = data.hovered;
        for (const auto& h : hovered) ExecuteEvents::Execute(h.Get(), data, &IPointerExitHandler::OnPointerExit);
        data.hovered.clear();
        if (!newEnter) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;
    GameObject* oldEnter = data.pointerEnter.Get();
    GameObject* commonRoot = FindCommonRoot(oldEnter, newEnter);
    for (GameObject* go = oldEnter; go && go != commonRoot; go = ParentObject(go)) {
        ExecuteEvents::Execute(go, data, &IPointerExitHandler::OnPointerExit);
        Handle<GameObject> h(go);
        data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), h), data.hovered.end());
    }
    data.pointerEnter = newEnter;
    // Stops below the common root, which was never exited. Going from a child to its parent, the
    // parent is the common root, so the child gets exit and this loop sends nothing.
    for (GameObject* go = newEnter; go && go != commonRoot; go = ParentObject(go)) {
        ExecuteEvents::Execute(go, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(go);
    }
}

}  // namespace engine
