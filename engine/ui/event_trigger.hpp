/*
 * Maps pointer callbacks onto a data-driven list, so an object can react to events without a
 * component class of its own. Each interface override passes its own event type to Run, which
 * scans triggers and invokes the matching entries with the caller's event data. ExecuteEvents
 * finds the component by casting to a handler interface, so the base class list decides which
 * events arrive and the list only decides what happens then.
 */
#pragma once
// Runs callbacks for pointer events on its object: every entry whose eventID
// matches runs, in list order. Like any handler it stops the event from going
// further up the hierarchy, whether or not an entry matches.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// Values are written out so that adding or moving a name leaves the other numbers unchanged.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler {
public:
    // A default-constructed entry listens for clicks until eventID is set.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;

        static void Describe(TypeBuilder<Entry>& t) {
            t.Field("eventID", &Entry::eventID);
            t.Field("callback", &Entry::callback);
        }
    };

    std::vector<Entry> triggers;

    // The overrides differ only in the type they pass; that argument alone ties an interface to
    // the entries it runs.
    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { Run(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { Run(EventTriggerType::Scroll, e); }

    static void Describe(TypeBuilder<EventTrigger>& t) { t.Field("triggers", &EventTrigger::triggers); }

private:
    // Entries sharing an eventID all run: with click, down, click in the list, a click invokes
    // indexes 0 and 2.
    void Run(EventTriggerType id, PointerEventData& data) {
        // By index: a callback may add entries (they run from the next event).
        const std::size_t count = triggers.size();
        // The second test rereads the size because a callback may also remove entries. If the
        // callback at index 0 of three clears the list, i becomes 1, 1 < 0 fails and the loop
        // ends.
        for (std::size_t i = 0; i < count && i < triggers.size(); ++i)
            if (triggers[i].eventID == id) triggers[i].callback.Invoke(data);
    }
};

}  // namespace engine
