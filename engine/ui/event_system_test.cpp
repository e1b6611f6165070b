/*
 * Plays mouse and finger input against boxes on a canvas and checks which handlers the event
 * system calls, in what order and with what data. Small components append their calls to the
 * shared gEvents list, so one expectation can compare the order across several objects. Other
 * tests count clicks or ask RaycastAll directly for the names under a point.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include "engine/testing/ui_test_fixture.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/event_trigger.hpp"

namespace engine {
namespace {

using testing::UiTest;

std::vector<std::string> gEvents;

class DropSlot : public Component, public IDropHandler {
public:
    void OnDrop(PointerEventData& e) override {
        GameObject* dragged = e.pointerDrag.Get();
        gEvents.push_back("drop " + Name() + " <- " + (dragged ? dragged->Name() : "none"));
    }
};

// Lets the pointer through while dragged and follows it, as inventory stacks do.
class DragItem : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override {
        gEvents.push_back("begin " + Name());
        // The item follows the pointer, so if it still blocked rays it would be the topmost hit on
        // release, and the drop would go up to the slot it came from.
        GetComponent<CanvasGroup>()->blocksRaycasts = false;
    }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        GetTransform().SetPosition(glm::vec3(e.position, 0.f));
    }
    void OnEndDrag(PointerEventData&) override {
        gEvents.push_back("end " + Name());
        GetComponent<CanvasGroup>()->blocksRaycasts = true;
    }
    int drags = 0;
};

class HoverLog : public Component, public IPointerEnterHandler, public IPointerExitHandler {
public:
    void OnPointerEnter(PointerEventData&) override { gEvents.push_back("enter " + Name()); }
    void OnPointerExit(PointerEventData&) override { gEvents.push_back("exit " + Name()); }
};

class ClickCounter : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& e) override { counts.push_back(e.clickCount); }
    std::vector<int> counts;
};

class EventSystemTest : public UiTest {
protected:
    // The list is global and a fixture is built for each test, so entries from an earlier test are
    // dropped here.
    EventSystemTest() { gEvents.clear(); }
    Button* MakeButton(const std::string& name, glm::vec2 pos, glm::vec2 size, int* clicks,
                       Transform* parent = nullptr) {
        Image* img = Box(name, pos, size, parent);
        auto* b = img->GetGameObject().AddComponent<Button>();
        // The listener keeps the raw pointer, so the counter must live as long as the button can
        // be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Casts rays at once with its own event data, so it needs no frame and leaves the mouse's
    // record alone.
    std::vector<std::string> HitNames(glm::vec2 screen) {
        PointerEventData data(eventSystem);
        data.position = screen;
        std::vector<RaycastResult> hits;
        eventSystem->RaycastAll(data, hits);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.gameObject->Name());
        return names;
    }
};

TEST_F(EventSystemTest, DraggingAStackOntoAnotherSlotDropsBeforeEndingTheDrag) {
    Image* slotA = Box("SlotA", {-100, 0}, {80, 80});
    slotA->GetGameObject().AddComponent<DropSlot>();
    Box("SlotB", {100, 0}, {80, 80})->GetGameObject().AddComponent<DropSlot>();
    Image* stack = Box("Stack", {0, 0}, {60, 60}, &slotA->GetTransform());
    stack->GetGameObject().AddComponent<CanvasGroup>();
    auto* item = stack->GetGameObject().AddComponent<DragItem>();

    MoveTo(Screen({-100, 0}));
    Press();
    MoveTo(Screen({-95, 0}));
    EXPECT_TRUE(gEvents.empty()) << "5 px is below the drag threshold";
    EXPECT_EQ(item->drags, 0);
    MoveTo(Screen({-88, 0}));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"begin Stack"}));
    MoveTo(Screen({0, 0}));
    MoveTo(Screen({100, 0}));
    Release();

    EXPECT_EQ(gEvents, (std::vector<std::string>{"begin Stack", "drop SlotB <- Stack", "end Stack"}));
    // The move to -88 is 12 pixels from the press, so it begins the drag and counts as the first.
    // The moves to 0 and 100 are the second and third, and the 5 pixel move counts for nothing.
    EXPECT_EQ(item->drags, 3);
}

struct GroupCase {
    const char* name;
    bool overlayBlocks;
    bool childIgnoresParentAndBlocks;
    int belowClicks;
};

TEST_F(EventSystemTest, CanvasGroupsDecideWhetherAClickPassesToTheButtonBelow) {
    const GroupCase cases[] = {
        {"non-blocking overlay", false, false, 1},
        {"blocking overlay", true, false, 0},
        {"child ignoring its parent group blocks", false, true, 0},
    };
    for (const GroupCase& c : cases) {
        int below = 0;
        // Made before the overlay, so the overlay is the later sibling and lies on top.
        Button* button = MakeButton("Below", {0, 0}, {200, 200}, &below);
        Image* overlay = Box("Overlay", {0, 0}, {300, 300});
        overlay->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = c.overlayBlocks;
        if (c.childIgnoresParentAndBlocks) {
            Image* inner = Box("Inner", {0, 0}, {100, 100}, &overlay->GetTransform());
            auto* g = inner->GetGameObject().AddComponent<CanvasGroup>();
            // Detached from the overlay's group, which lets rays through, the inner box blocks by
            // its own setting. It is 100 wide around the click point, so it takes the click.
            g->ignoreParentGroups = true;
            g->blocksRaycasts = true;
        }
        Click(Screen({0, 0}));
        EXPECT_EQ(below, c.belowClicks) << c.name;
        // Both objects must be gone before the next case, or this button would still lie under the
        // next click and write to a counter that has ended.
        world.Destroy(&button->GetGameObject());
        world.Destroy(&overlay->GetGameObject());
        Frame();
    }
}

TEST_F(EventSystemTest, ReparentingAcrossGroupsAndCanvasesChangesWhatIsHit) {
    Image* passThrough = Box("PassThrough", {0, 0}, {300, 300});
    passThrough->GetGameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* item = Box("Item", {0, 0}, {50, 50}, &passThrough->GetTransform());
    EXPECT_TRUE(HitNames(Screen({0, 0})).empty());
    item->GetTransform().SetParent(&canvas->GetTransform(), true);
    EXPECT_EQ(HitNames(Screen({0, 0})), (std::vector<std::string>{"Item"}));

    Canvas* other = MakeCanvas("Other", 1);
    // RaycastAll skips a raycaster that is not active and enabled, so nothing on this canvas can
    // be hit.
    other->GetGameObject().GetComponent<GraphicRaycaster>()->SetEnabled(false);
    item->GetTransform().SetParent(&other->GetTransform(), true);
    EXPECT_TRUE(HitNames(Screen({0, 0})).empty()) << "its new canvas casts no rays";
}

TEST_F(EventSystemTest, AnImageThatIsNoRaycastTargetIsSkipped) {
    int clicks = 0;
    MakeButton("Button", {0, 0}, {100, 100}, &clicks);
    Image* glass = Box("Glass", {0, 0}, {300, 300});
    glass->raycastTarget = false;
    EXPECT_EQ(HitNames(Screen({0, 0})), (std::vector<std::string>{"Button"}));
    Click(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirst) {
    Image* back = Box("Back", {0, 0}, {200, 200});
    Box("BackChild", {0, 0}, {50, 50}, &back->GetTransform());
    Box("Front", {20, 0}, {200, 200});
    Box("Hidden", {0, 0}, {200, 200})->GetGameObject().SetActive(false);
    Box("Elsewhere", {300, 0}, {50, 50});
    Canvas* high = MakeCanvas("High", 5);
    Image* top = Box("Top", {0, 0}, {20, 20}, &high->GetTransform());

    // Top wins by its canvas's sorting order of 5. Front is a later sibling than Back, and
    // BackChild is drawn over its parent. Hidden is inactive, and Elsewhere starts at 275, so
    // neither is under the point.
    EXPECT_EQ(HitNames(Screen({0, 0})), (std::vector<std::string>{"Top", "Front", "BackChild", "Back"}));
    back->GetTransform().SetAsLastSibling();
    // The child moves along with Back, so both now come before Front.
    EXPECT_EQ(HitNames(Screen({0, 0})), (std::vector<std::string>{"Top", "BackChild", "Back", "Front"}));
    high->SetSortingOrder(-1);
    EXPECT_EQ(HitNames(Screen({0, 0})).back(), top->Name());
}

TEST_F(EventSystemTest, IsPointerOverGameObjectAnswersForTheMouseAndEachFinger) {
    Box("Panel", {0, 0}, {100, 100});
    MoveTo(Screen({0, 0}));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    MoveTo(Screen({200, 0}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    // Back over the panel first, so that the lock alone explains the next answer.
    MoveTo(Screen({0, 0}));
    world.Input().SetCursorLocked(true);
    Frame();
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject()) << "a locked cursor is over nothing";
    world.Input().SetCursorLocked(false);

    input.TouchBegin(3, Screen({10, 10}));
    Frame();
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(3));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(4));
    input.TouchEnd(3);
    Frame();
    // The record is erased when the finger lifts, so its id answers like one never seen.
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(3));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOnThePressedObjectAndBubblesToItsHandler) {
    int a = 0, b = 0;
    Button* buttonA = MakeButton("A", {-100, 0}, {80, 80}, &a);
    MakeButton("B", {100, 0}, {80, 80}, &b);
    // The icon covers the middle of A and has no handlers, so hits on it must go up to the button.
    Box("Icon", {0, 0}, {40, 40}, &buttonA->GetTransform());

    MoveTo(Screen({-100, 0}));
    Press();
    // The release is over B while the press was on A. The two click handlers differ, so neither
    // button counts a click.
    MoveTo(Screen({100, 0}));
    Release();
    EXPECT_EQ(a + b, 0);

    Click(Screen({-100, 0}));  // on the icon: goes up to the button
    EXPECT_EQ(a, 1);
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), &buttonA->GetGameObject());
    Click(Screen({300, 250}));
    EXPECT_EQ(eventSystem->CurrentSelectedGameObject(), nullptr) << "a press on nothing deselects";

    input.TouchBegin(0, Screen({100, 0}));
    Frame();
    input.TouchEnd(0);
    Frame();
    EXPECT_EQ(b, 1) << "a tap clicks";
}

TEST_F(EventSystemTest, QuickSecondClickCountsTwoAndALaterOneStartsOver) {
    auto* counter = Box("Target", {0, 0}, {100, 100})->GetGameObject().AddComponent<ClickCounter>();
    Click(Screen({0, 0}));
    Click(Screen({0, 0}));
    world.Advance(0.5);
    Click(Screen({0, 0}));
    // The second press comes within 0.3 s of the first and counts 2. Advancing by 0.5 s puts the
    // third outside that window, so it counts 1 again.
    EXPECT_EQ(counter->counts, (std::vector<int>{1, 2, 1}));
}

TEST_F(EventSystemTest, EnterAndExitReachEveryObjectUpToTheCommonParent) {
    Image* parent = Box("Parent", {0, 0}, {200, 200});
    parent->GetGameObject().AddComponent<HoverLog>();
    Box("Child", {50, 0}, {40, 40}, &parent->GetTransform())->GetGameObject().AddComponent<HoverLog>();

    MoveTo(Screen({50, 0}));
    // The child comes first, then its parent, which is entered although the topmost hit is the
    // child.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"enter Child", "enter Parent"}));
    gEvents.clear();
    MoveTo(Screen({-50, 0}));
    // The parent is the common root of the old and new object, so it gets neither exit nor a
    // second enter.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"exit Child"}));
    gEvents.clear();
    MoveTo(Screen({300, 0}));
    EXPECT_EQ(gEvents, (std::vector<std::string>{"exit Parent"}));
}

TEST_F(EventSystemTest, EveryEventTriggerEntryOfTheEventRuns) {
    auto* trigger = Box("Trigger", {0, 0}, {100, 100})->GetGameObject().AddComponent<EventTrigger>();
    auto add = [&](EventTriggerType type, std::string text) {
        EventTrigger::Entry e;
        e.eventID = type;
        // The text is captured by value because the parameter ends with the call to add.
        e.callback.AddListener([text](PointerEventData&) { gEvents.push_back(text); });
        trigger->triggers.push_back(std::move(e));
    };
    add(EventTriggerType::PointerDown, "down 1");
    add(EventTriggerType::PointerClick, "click");
    add(EventTriggerType::PointerDown, "down 2");
    add(EventTriggerType::PointerUp, "up");
    Click(Screen({0, 0}));
    // Entries for the same event run in list order. Click was added second but comes last, because
    // it is sent after pointer up.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"down 1", "down 2", "up", "click"}));
}

}  // namespace
}  // namespace engine
