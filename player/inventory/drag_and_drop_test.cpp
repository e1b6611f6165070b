// Drag and drop driven through the engine's pointer events on a headless
// 800 x 600 screen: slot to slot, slot to car, slot to world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/inventory/view_inventory.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "engine/ui/text.hpp"
#include "engine/testing/ui_test_fixture.hpp"
#include "frame/game_components.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/inventory_drop_zone.hpp"
#include "player/inventory/inventory_links.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game::Inventory {
namespace {

// Stands in for the player's hand. Emptying it also clears holds, so a test that runs several
// drops has to set holds again before each one.
class FakeHand : public engine::Component, public IHandLink {
public:
    bool holds = false;
    int emptied = 0;
    bool HoldsObject() const override { return holds; }
    void EmptyHand() override {
        holds = false;
        ++emptied;
    }
};

// Records what the hotbar is told, copying name and count at the moment of the call, so the tests
// can tell whether a view was changed before or after the notice.
class FakeHotbar : public engine::Component, public IHotbarLink {
public:
    std::vector<std::string> clicked;
    /// Name and count of each thrown view as the binder sees it.
    std::vector<std::pair<std::string, int>> thrown;
    void OnCellClicked(InteractiveCell& cell) override { clicked.push_back(cell.Name); }
    void OnStackThrown(InteractiveCell& cell) override { thrown.emplace_back(cell.Name, cell.Count); }
};

// Reports whatever stage a test sets and counts the triggers it receives.
class FakeTutorial : public engine::Component, public ITutorialLink {
public:
    int stage = 0;
    int triggers = 0;
    int CurrentStageIndex() const override { return stage; }
    void ExternalTrigger() override { ++triggers; }
};

/// A car-part view whose car takes parts when `carAccepts` is set.
class FakeCarPart : public ViewCellCountWrite, public ICarPartStack {
public:
    bool carAccepts = true;
    // Counted before the answer is given, so a refused offer counts as well.
    int offers = 0;
    int selections = 0;
    void SelectForDrag(InteractiveCell&) override { ++selections; }
    bool OfferToCar() override {
        ++offers;
        return carAccepts;
    }
};

/// A craft ingredient slot.
class CraftSlot : public CellAction {
public:
    bool IsCraftSlot() const override { return true; }
};

class DragAndDropTest : public engine::testing::UiTest {
protected:
    // Registers the component types and makes the one drag image that the slots of a test share.
    // It starts inactive, so an active image means that a drag is under way.
    DragAndDropTest() {
        RegisterPlayerComponents();
        RegisterCarInventoryComponents();
        engine::Image* dragImage = Box("DragImage", {0, 0}, {60, 60});
        drag = dragImage->GetGameObject().AddComponent<ViewCellCountWrite>();
        dragImage->GetGameObject().SetActive(false);
    }

    // Builds a slot with a smaller view centred in it and a count label under the view. The
    // template arguments swap in another slot or view type, while the wiring stays the same.
    template <typename Slot = CellAction, typename View = ViewCellCountWrite>
    Slot* MakeSlot(const std::string& name, glm::vec2 pos, std::string role) {
        engine::Image* box = Box(name, pos, {80, 80});
        auto* slot = box->GetGameObject().template AddComponent<Slot>();
        slot->indexList = std::move(role);
        engine::Image* viewImage = Box(name + "View", {0, 0}, {60, 60}, &box->GetTransform());
        auto* view = viewImage->GetGameObject().template AddComponent<View>();
        engine::RectTransform* countRect = Rect(name + "Count", {0, -20}, {60, 20}, &viewImage->GetTransform());
        view->TextCount = countRect->GetGameObject().template AddComponent<engine::Text>();
        // The current value of drag is copied here, so a test that wants another drag image must
        // replace drag before it makes its slots.
        view->_dragClone = drag;
        slot->SetResource(view);
        // Runs once the view sits in its slot, so the place it remembers as home is the one inside
        // that slot.
        view->SaveOriginalTransform();
        return slot;
    }

    // The cast is unchecked: it holds for slots whose resource is a ViewCellCountWrite or a type
    // derived from it, as MakeSlot creates them.
    static ViewCellCountWrite* ViewOf(CellAction* slot) { return static_cast<ViewCellCountWrite*>(slot->Resource()); }

    static void Fill(CellAction* slot, const std::string& key, int count) {
        // An empty key means an empty slot: the view stays as MakeSlot left it, with neither
        // picture nor count set.
        if (key.empty()) return;
        // The item is written out here and not looked up, so a stack can carry a key that no
        // catalogue knows.
        ViewOf(slot)->SetView(ViewItem{{key}, "icons/" + key}, key);
        ViewOf(slot)->SetCount(count);
    }

    /// Screen point of the centre of `rect` (overlay canvases draw in screen pixels).
    static glm::vec2 Centre(const engine::Transform& t) {
        auto corners = static_cast<const engine::RectTransform&>(t).GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (160, 260) and
        // (240, 340) give (200, 300).
        return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    }

    // The target is in screen pixels, so offsets from the middle of the canvas must go through
    // Screen first.
    void DragSlot(CellAction* from, glm::vec2 to) { Drag(Centre(from->GetTransform()), to); }

    ViewCellCountWrite* drag = nullptr;
};

// ---- slot to slot ----

struct SlotCase {
    // One row: both stacks before the drag and what each must hold after it. An empty key stands
    // for an empty slot.
    const char* name;
    std::string sourceKey;
    int sourceCount;
    std::string targetKey;
    int targetCount;
    std::string sourceKeyAfter;
    int sourceCountAfter;
    std::string targetKeyAfter;
    int targetCountAfter;
};

// A drop moves one unit at a time: 5 and nothing become 4 and 1, 3 and 2 become 2 and 3. A
// different key on the target leaves both stacks as they were.
TEST_F(DragAndDropTest, DroppingOntoARepairSlotMovesOneUnitMergesTheSameItemAndRefusesAnother) {
    const SlotCase cases[] = {
        {"one unit onto an empty slot", "Wheel", 5, "", 0, "Wheel", 4, "Wheel", 1},
        {"merged onto the same item", "Wheel", 3, "Wheel", 2, "Wheel", 2, "Wheel", 3},
        {"a stackable key merges the same way", "GasCan", 2, "GasCan", 1, "GasCan", 1, "GasCan", 2},
        {"another item refuses", "Wheel", 5, "Door", 2, "Wheel", 5, "Door", 2},
        {"the last unit clears the source", "Wheel", 1, "", 0, "", 0, "Wheel", 1},
    };
    // Each row gets its own pair of slots at the same two places. The old pair is destroyed and a
    // frame is run before the next one is built, so that no leftover slot can catch the drop.
    for (const SlotCase& c : cases) {
        CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
        CellAction* target = MakeSlot("Repair", {200, 0}, std::string(kRepairZone));
        Fill(source, c.sourceKey, c.sourceCount);
        Fill(target, c.targetKey, c.targetCount);

        DragSlot(source, Screen({200, 0}));

        EXPECT_EQ(ViewOf(source)->Name, c.sourceKeyAfter) << c.name;
        // A source that gave away its last unit is judged by its empty name and hidden view, and
        // its count is not compared.
        if (!c.sourceKeyAfter.empty()) {
            EXPECT_EQ(ViewOf(source)->Count, c.sourceCountAfter) << c.name;
        }
        EXPECT_EQ(ViewOf(source)->GetGameObject().ActiveSelf(), !c.sourceKeyAfter.empty()) << c.name;
        EXPECT_EQ(ViewOf(target)->Name, c.targetKeyAfter) << c.name;
        EXPECT_EQ(ViewOf(target)->Count, c.targetCountAfter) << c.name;
        EXPECT_TRUE(ViewOf(target)->GetGameObject().ActiveSelf()) << c.name;
        EXPECT_FALSE(drag->GetGameObject().ActiveSelf()) << c.name << ": the drag image is put away";
        EXPECT_TRUE(ViewOf(source)->_cg->blocksRaycasts) << c.name << ": the source catches the pointer again";
        world.Destroy(&source->GetGameObject());
        world.Destroy(&target->GetGameObject());
        Frame();
    }
}

// The second drag lands on the stack the first one made, so it takes the merging path: the source
// goes 5, 4, 3 and the target 0, 1, 2. The label must follow the count.
TEST_F(DragAndDropTest, TwoDragsOfAStackOfFiveOntoARepairSlotLeaveThreeAndTwo) {
    CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
    CellAction* target = MakeSlot("Repair", {200, 0}, std::string(kRepairZone));
    Fill(source, "Wheel", 5);
    DragSlot(source, Screen({200, 0}));
    DragSlot(source, Screen({200, 0}));
    EXPECT_EQ(ViewOf(source)->Count, 3);
    EXPECT_EQ(ViewOf(target)->Count, 2);
    EXPECT_EQ(ViewOf(target)->TextCount->GetText(), "2X");
}

struct InventoryRoleCase {
    std::string role;
    bool emptiesHand;
};

// The target holds a different item each time, so a swap would show up as exchanged names. The
// role of the target alone decides whether the hand is emptied, since source, items and hand state
// are the same in each row.
TEST_F(DragAndDropTest, AStackDroppedOntoAnInventorySlotSnapsBackWithoutSwappingAndEmptiesTheHand) {
    auto* hand = world.CreateObject("Hand")->AddComponent<FakeHand>();
    Link<IHandLink>::Set(hand);
    const InventoryRoleCase cases[] = {
        {"SavedInventory", true},
        {"SavedInventory_bot", true},
        {std::string(kCraftCells), true},
        {"ShopShelf", false},
    };
    for (const InventoryRoleCase& c : cases) {
        // The previous drop may have cleared holds, and emptied would otherwise add up over the
        // rows.
        hand->holds = true;
        hand->emptied = 0;
        CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
        CellAction* target = MakeSlot("Target", {200, 0}, c.role);
        Fill(source, "Ak", 1);
        Fill(target, "Knife", 1);
        // Read before the drag, because the view has to come back to exactly this position.
        const glm::vec2 home = ViewOf(source)->_rect->AnchoredPosition();

        DragSlot(source, Screen({200, 0}));

        EXPECT_EQ(ViewOf(source)->Name, "Ak") << c.role;
        // The parent is compared along with the position, as a view could show the right offset
        // while hanging under another object.
        EXPECT_EQ(ViewOf(source)->GetTransform().Parent(), &source->GetTransform()) << c.role;
        EXPECT_EQ(ViewOf(source)->_rect->AnchoredPosition(), home) << c.role;
        EXPECT_EQ(ViewOf(target)->Name, "Knife") << c.role << ": stacks never swap";
        EXPECT_EQ(source->Resource(), ViewOf(source)) << c.role;
        EXPECT_EQ(hand->emptied, c.emptiesHand ? 1 : 0) << c.role;
        world.Destroy(&source->GetGameObject());
        world.Destroy(&target->GetGameObject());
        Frame();
    }
}

// Unlike a repair slot, which fills the view it already has, a craft slot ends up with a new view
// holding one unit. The first drag takes the source from 3 to 2, and the second changes nothing
// although the item is the same.
TEST_F(DragAndDropTest, ACraftSlotTakesOneUnitInAViewOfItsOwnAndRefusesOnceItHoldsOne) {
    CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
    CellAction* craft = MakeSlot<CraftSlot>("Craft", {200, 0}, std::string(kCraftCells));
    Fill(source, "Morihuana", 3);
    // Kept so that the unit's view can be told apart from the empty one the slot began with.
    InteractiveCell* emptyView = craft->Resource();

    DragSlot(source, Screen({200, 0}));

    InteractiveCell* unit = craft->Resource();
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(unit, emptyView);
    EXPECT_NE(unit, ViewOf(source));
    EXPECT_EQ(unit->Name, "Morihuana");
    EXPECT_EQ(unit->Count, 1);
    EXPECT_TRUE(unit->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(unit->_cg->blocksRaycasts) << "the unit catches the pointer";
    EXPECT_EQ(ViewOf(source)->Count, 2);

    DragSlot(source, Screen({200, 0}));
    // The same pointer shows that the refused drop did not replace the view, and the counts show
    // that no unit was lost on the way.
    EXPECT_EQ(craft->Resource(), unit);
    EXPECT_EQ(unit->Count, 1);
    EXPECT_EQ(ViewOf(source)->Count, 2);
}

// Drives press, move and release one by one instead of calling DragSlot, so the state can be
// checked while the button is still down.
TEST_F(DragAndDropTest, ViewsThatCannotBeDraggedNeverStartADrag) {
    struct Case {
        const char* name;
        std::string key;
        int count;
        bool isRay;
    };
    // Each row breaks one condition for a drag. The last has a valid key and a count of 4, so the
    // flag alone must stop it.
    const Case cases[] = {
        {"empty view", "", 0, false},
        {"zero count", "Wheel", 0, false},
        {"isRay set", "Wheel", 4, true},
    };
    for (const Case& c : cases) {
        CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
        CellAction* target = MakeSlot("Repair", {200, 0}, std::string(kRepairZone));
        // The view is switched on and its fields are written directly, because Fill skips an empty
        // key. Being inactive therefore cannot be what prevents the drag.
        ViewOf(source)->GetGameObject().SetActive(true);
        ViewOf(source)->Name = c.key;
        ViewOf(source)->Count = c.count;
        ViewOf(source)->isRay = c.isRay;

        MoveTo(Centre(source->GetTransform()));
        Press();
        MoveTo(Screen({0, 0}));
        EXPECT_FALSE(drag->GetGameObject().ActiveSelf()) << c.name;
        EXPECT_FALSE(ViewOf(source)->isDrag) << c.name;
        // The pointer still goes on to the repair slot and lets go there, so a drag that had
        // started unnoticed would leave a unit in the target.
        MoveTo(Screen({200, 0}));
        Release();

        EXPECT_EQ(ViewOf(source)->Count, c.count) << c.name;
        EXPECT_TRUE(ViewOf(target)->Name.empty()) << c.name;
        world.Destroy(&source->GetGameObject());
        world.Destroy(&target->GetGameObject());
        Frame();
    }
}

// The source holds 4 but the image must say 1, the amount a drop moves.
TEST_F(DragAndDropTest, TheDragImageShowsOneUnitAtThePointerWhileTheSourceStaysInItsSlot) {
    CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
    Fill(source, "GasCan", 4);
    MoveTo(Centre(source->GetTransform()));
    Press();
    // The slot reaches 40 from its centre at (-200, 0), so this point, 50 to the right, is already
    // outside it. The second move then checks that the image keeps up with the pointer.
    MoveTo(Screen({-150, 40}));
    MoveTo(Screen({-100, 80}));

    ASSERT_TRUE(drag->GetGameObject().ActiveSelf());
    EXPECT_EQ(drag->Name, "GasCan");
    EXPECT_EQ(drag->Count, 1);
    EXPECT_EQ(glm::vec2(drag->GetTransform().Position()), Screen({-100, 80}));
    EXPECT_EQ(ViewOf(source)->GetTransform().Parent(), &source->GetTransform());
    // While the drag lasts the source must let pointer rays through, or it could hide the drop
    // target beneath it.
    EXPECT_FALSE(ViewOf(source)->_cg->blocksRaycasts);
    EXPECT_FALSE(ViewOf(source)->img->raycastTarget);
    Release();
}

// Press and release on the same spot, with no drag between, must report the view exactly once.
TEST_F(DragAndDropTest, TouchingAViewHandsItToTheHotbar) {
    auto* hotbar = world.CreateObject("Binder")->AddComponent<FakeHotbar>();
    Link<IHotbarLink>::Set(hotbar);
    CellAction* slot = MakeSlot("Slot", {0, 0}, "SavedInventory");
    Fill(slot, "Ak", 1);
    Click(Screen({0, 0}));
    EXPECT_EQ(hotbar->clicked, (std::vector<std::string>{"Ak"}));
}

// World positions on this canvas are not screen pixels, so both the drag image and the drop have
// to go through the camera.
TEST_F(DragAndDropTest, OnACameraCanvasTheDragImageFollowsThePointerAndTheDropFindsTheSlot) {
    canvas->GetGameObject().SetActive(false);  // only the canvas under test
    auto* camera = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    canvas = MakeCanvas("CameraCanvas", 0);
    canvas->SetWorldCamera(camera);
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    engine::Image* dragImage = Box("CameraDragImage", {0, 0}, {60, 60});
    // Replaced before the slots are made, because MakeSlot hands the pointer on to each view.
    drag = dragImage->GetGameObject().AddComponent<ViewCellCountWrite>();
    dragImage->GetGameObject().SetActive(false);
    CellAction* source = MakeSlot("Source", {-200, 0}, "SavedInventory");
    CellAction* target = MakeSlot("Repair", {200, 0}, std::string(kRepairZone));
    Fill(source, "Wheel", 2);
    Frame();
    // Centre would read world corners as pixels, which does not hold here, so positions are
    // projected through the camera instead.
    auto onScreen = [&](const engine::Transform& t) {
        return engine::RectTransformUtility::WorldToScreenPoint(camera, t.Position());
    };
    const glm::vec2 from = onScreen(source->GetTransform());
    const glm::vec2 to = onScreen(target->GetTransform());
    // Lifted 50 pixels off the straight line between the slots, so an image that merely slid from
    // one to the other would miss this point.
    const glm::vec2 midway = (from + to) * 0.5f + glm::vec2(0.f, 50.f);

    MoveTo(from);
    Press();
    MoveTo(from + glm::vec2(20.f, 20.f));
    MoveTo(midway);
    ASSERT_TRUE(drag->GetGameObject().ActiveSelf());
    const glm::vec2 shown = onScreen(drag->GetTransform());
    // Half a pixel of tolerance absorbs the rounding of going from screen to world and back.
    EXPECT_NEAR(shown.x, midway.x, 0.5f);
    EXPECT_NEAR(shown.y, midway.y, 0.5f);
    MoveTo(to);
    Release();

    EXPECT_EQ(ViewOf(source)->Count, 1);
    EXPECT_EQ(ViewOf(target)->Name, "Wheel");
}

// ---- slot to car ----

TEST(CarDropBox, TheBoxAroundTheScreenCentreHasInclusiveLowerAndExclusiveUpperEdges) {
    struct Case {
        glm::vec2 mouse;
        float scale;
        bool inside;
    };
    // The centre is (960, 540). At scale 1 the box reaches 550 to each side and 500 up and down,
    // so x runs from 410 to just under 1510 and y from 40 to just under 1040. At scale 0.5 the
    // half width is 275, giving 685 to just under 1235.
    const glm::vec2 screen{1920.f, 1080.f};
    const Case cases[] = {
        {{410.f, 540.f}, 1.f, true},   {{409.9f, 540.f}, 1.f, false}, {{1509.9f, 540.f}, 1.f, true},
        {{1510.f, 540.f}, 1.f, false}, {{960.f, 40.f}, 1.f, true},    {{960.f, 1040.f}, 1.f, false},
        {{685.f, 540.f}, 0.5f, true},  {{684.f, 540.f}, 0.5f, false}, {{1234.f, 540.f}, 0.5f, true},
        {{1235.f, 540.f}, 0.5f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InteractiveCell::IsInCarDropBox(c.mouse, screen, c.scale), c.inside)
            << c.mouse.x << "," << c.mouse.y << " at scale " << c.scale;
}

// Repeats the slot setup on a scaled canvas, where layout units and screen pixels differ, and
// links a tutorial that counts triggers.
class CarDropTest : public DragAndDropTest {
protected:
    CarDropTest() {
        // The interface is laid out for 1920 x 1080 and drawn on an 800 x 600 screen.
        auto* scaler = canvas->GetGameObject().AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1920.f, 1080.f};
        // Zero matches the width alone, so the scale is 800 / 1920, about 0.417. Matching the
        // height would give 600 / 1080, about 0.556, and a larger box.
        scaler->matchWidthOrHeight = 0.f;
        // A frame runs so that the scale is in force before a test reads it or places a pointer.
        Frame();
        tutorial = world.CreateObject("Tutorial")->AddComponent<FakeTutorial>();
        Link<ITutorialLink>::Set(tutorial);
    }
    FakeTutorial* tutorial = nullptr;
};

// Vertically the box runs from about 92 to 508, so a release at y 450 is inside and one at 540 is
// above it. A unit leaves the stack only if the car accepts it, and the tutorial is triggered only
// on acceptance at stage 3 or 13.
TEST_F(CarDropTest, ACarPartLetGoInsideTheScaledBoxGoesOntoTheCarAndOutsideItSnapsBack) {
    // Scale 800 / 1920: the box is 458 x 417 px around (400, 300), x from 171 to 629.
    ASSERT_NEAR(canvas->ScaleFactor(), 800.f / 1920.f, 1e-4f);
    struct Case {
        const char* name;
        glm::vec2 release;
        bool carAccepts;
        int stage;
        int countAfter;
        int offers;
        int triggers;
    };
    const Case cases[] = {
        {"inside, the car takes it", {600.f, 300.f}, true, 13, 1, 1, 1},
        {"inside, other tutorial stage", {250.f, 450.f}, true, 7, 1, 1, 0},
        {"inside, stage 3 triggers too", {400.f, 300.f}, true, 3, 1, 1, 1},
        {"inside, the car refuses", {600.f, 300.f}, false, 13, 2, 1, 0},
        {"outside the scaled box (inside a fixed 1100 px one)", {120.f, 300.f}, true, 13, 2, 0, 0},
        {"outside above", {400.f, 540.f}, true, 13, 2, 0, 0},
    };
    for (const Case& c : cases) {
        // In layout units this is the lower left corner. Scaled, the slot's centre is near (25,
        // 112) in pixels, well left of the box edge at 171, so the drag begins outside the box.
        CellAction* source = MakeSlot<CellAction, FakeCarPart>("Strip", {-900, -450}, "details::default");
        Fill(source, "Hood", 2);
        auto* part = static_cast<FakeCarPart*>(source->Resource());
        part->carAccepts = c.carAccepts;
        tutorial->stage = c.stage;
        tutorial->triggers = 0;
        const glm::vec2 home = part->_rect->AnchoredPosition();

        DragSlot(source, c.release);

        // Selection belongs to the start of the drag, so it is expected once even where the
        // release makes no offer.
        EXPECT_EQ(part->selections, 1) << c.name << ": the part is the selected one from the drag start";
        EXPECT_EQ(part->offers, c.offers) << c.name;
        EXPECT_EQ(part->Count, c.countAfter) << c.name;
        EXPECT_EQ(tutorial->triggers, c.triggers) << c.name;
        // The view goes home whether or not the car took a unit, because what leaves is a count
        // and not the view itself.
        EXPECT_EQ(part->_rect->AnchoredPosition(), home) << c.name;
        EXPECT_FALSE(drag->GetGameObject().ActiveSelf()) << c.name;
        world.Destroy(&source->GetGameObject());
        Frame();
    }
}

// The plain view does not implement ICarPartStack, so even a release in the very middle of the box
// leaves the item in its slot.
TEST_F(CarDropTest, AnItemThatIsNoCarPartIsNeverOfferedToTheCar) {
    CellAction* source = MakeSlot("Slot", {-900, -450}, "SavedInventory");
    Fill(source, "Ak", 1);
    DragSlot(source, Screen({0, 0}));
    EXPECT_EQ(ViewOf(source)->Name, "Ak");
    EXPECT_EQ(tutorial->triggers, 0);
}

// ---- slot to world ----

class ThrowTest : public DragAndDropTest {
protected:
    // Supplies a template with a physical body, a catalogue that names it, a player to throw from
    // and a zone in the upper right. The Ghost entry exists but lists no template.
    ThrowTest() {
        hw.AddFile("templates/GasCanWorld.json",
                   R"({"objects": [{"name": "GasCanWorld", "components": [{"type": "Rigidbody", "fields": {}},
                       {"type": "BoxCollider", "fields": {}}]}]})");
        hw.AddFile("resources/Items.json", R"({"viewItems": [
            {"key": "GasCan", "view": {"prefab": ["GasCanWorld"], "icon": "icons/gas"}},
            {"key": "Ghost", "view": {"prefab": [], "icon": "icons/ghost"}}]})");
        player = world.CreateObject("Player");
        player->GetTransform().SetPosition({0.f, 1.f, 0.f});
        engine::Image* zoneImage = Box("ThrowZone", {300, 200}, {150, 150});
        zone = zoneImage->GetGameObject().AddComponent<InventoryDropZone>();
        zone->_viewResources = "Items";
        zone->_playerTransform = &player->GetTransform();
        hotbar = world.CreateObject("Binder")->AddComponent<FakeHotbar>();
        Link<IHotbarLink>::Set(hotbar);
    }
    // Nothing in the setup carries a Rigidbody, so each body found in the world is a thrown unit.
    std::vector<engine::Rigidbody*> Thrown() const { return world.FindObjectsOfType<engine::Rigidbody>(); }

    engine::GameObject* player = nullptr;
    InventoryDropZone* zone = nullptr;
    FakeHotbar* hotbar = nullptr;
};

// With the player at (0, 1, 0) the unit must appear at (0, 0.5, 1): one ahead along z and half a
// unit lower. The hotbar must see 2 and not 3, so the unit is taken off before the notice goes
// out.
TEST_F(ThrowTest, ThrowingAStackThrowsOneUnitAndTellsTheHotbar) {
    CellAction* source = MakeSlot("Slot", {-200, 0}, "SavedInventory");
    Fill(source, "GasCan", 3);

    DragSlot(source, Screen({300, 200}));

    ASSERT_EQ(Thrown().size(), 1u);
    engine::Rigidbody* body = Thrown().front();
    EXPECT_FALSE(body->IsKinematic());
    const glm::vec3 at = body->GetTransform().Position();
    EXPECT_NEAR(at.x, 0.f, 1e-4f);
    EXPECT_NEAR(at.y, 0.5f, 1e-4f);
    EXPECT_NEAR(at.z, 1.f, 1e-4f);
    EXPECT_EQ(ViewOf(source)->Name, "GasCan");
    EXPECT_EQ(ViewOf(source)->Count, 2);
    EXPECT_EQ(hotbar->thrown, (std::vector<std::pair<std::string, int>>{{"GasCan", 2}}));
    EXPECT_FALSE(drag->GetGameObject().ActiveSelf());

    // Velocity is read only after a frame has run, while the position above is checked straight
    // after the drop.
    Frame();
    EXPECT_GT(body->Velocity().z, 0.f) << "thrown forward";
    EXPECT_GT(body->Velocity().y, 0.f) << "and up";
}

// The hotbar receives an empty name and a zero count, which means the view is cleared before it is
// told.
TEST_F(ThrowTest, ThrowingTheLastUnitEmptiesTheSlotAndTellsTheHotbarItIsGone) {
    CellAction* source = MakeSlot("Slot", {-200, 0}, "SavedInventory");
    Fill(source, "GasCan", 1);
    DragSlot(source, Screen({300, 200}));
    EXPECT_EQ(Thrown().size(), 1u);
    EXPECT_TRUE(ViewOf(source)->Name.empty());
    EXPECT_FALSE(ViewOf(source)->GetGameObject().ActiveSelf());
    EXPECT_EQ(hotbar->thrown, (std::vector<std::pair<std::string, int>>{{"", 0}}));
}

TEST_F(ThrowTest, AKeyWithoutATemplateThrowsNothingAndKeepsTheStack) {
    // Ghost is in the catalogue with an empty template list and Unknown is not in it. Both must
    // end in the same warning, with the stack still at 3.
    for (const char* key : {"Ghost", "Unknown"}) {
        // A new capture for each key, so a warning from the first cannot satisfy the check for the
        // second.
        engine::LogCapture log;
        CellAction* source = MakeSlot("Slot", {-200, 0}, "SavedInventory");
        Fill(source, key, 3);
        DragSlot(source, Screen({300, 200}));
        EXPECT_TRUE(Thrown().empty()) << key;
        EXPECT_EQ(ViewOf(source)->Name, key);
        EXPECT_EQ(ViewOf(source)->Count, 3) << key;
        EXPECT_TRUE(log.ContainsWarning(std::string("[DropZone] Нет префаба для ключа «") + key + "»")) << key;
        EXPECT_TRUE(hotbar->thrown.empty()) << key;
        EXPECT_FALSE(drag->GetGameObject().ActiveSelf()) << key;
        world.Destroy(&source->GetGameObject());
        Frame();
    }
}

TEST_F(ThrowTest, TheDropOnTheZoneRunsBeforeTheEndOfDragWhichThenPlacesNothing) {
    // A throw zone in the middle of the screen lies inside the car drop box: a car part thrown
    // there must not also be handed to the car by the end of the drag.
    zone->GetGameObject().ReplaceTransform<engine::RectTransform>()->SetAnchoredPosition({0, 0});
    // Maps the car part to the same world template, so the thrown body is found just as in the
    // other throws.
    hw.AddFile("resources/Parts.json",
               R"({"viewItems": [{"key": "Hood", "view": {"prefab": ["GasCanWorld"], "icon": "icons/hood"}}]})");
    zone->_viewResources = "Parts";
    // The fake car accepts by default, so a second handling at the end of the drag would show as
    // an offer and a count of 0.
    CellAction* source = MakeSlot<CellAction, FakeCarPart>("Strip", {-300, -200}, "details::default");
    Fill(source, "Hood", 2);
    auto* part = static_cast<FakeCarPart*>(source->Resource());

    DragSlot(source, Screen({0, 0}));

    EXPECT_EQ(Thrown().size(), 1u);
    EXPECT_EQ(part->offers, 0);
    EXPECT_EQ(part->Count, 1) << "one unit thrown, none fitted";
    EXPECT_TRUE(part->_cg->blocksRaycasts);
}

}  // namespace
}  // namespace game::Inventory
