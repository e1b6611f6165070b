// The repair scene's pointer, camera mover and view, through the engine's
// pointer events on a headless 800 x 600 screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/repair_test_scene.hpp"
#include "engine/base/log.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "player/inventory/inventory_links.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game::testing {
namespace {

// A lost target becomes the text "null", so gaining and losing a target can be compared in one
// list of strings.
std::string NameOf(ITarget* t) { return t ? t->GetGameObject().Name() : "null"; }

// Records what the pointer raises: target changes and clicks as names in order, clicks on nothing
// as a number. Tests move the mouse, run frames and compare the records.
class RepairPointerTest : public RepairSceneTest {
protected:
    RepairPointerTest() {
        // The bolt machine stays out of these: only the pointer's own events count.
        repair->Dispose();
        // Disposed first and released after, so the bolt machine has let go of the pointer's
        // events before the fixture adds its own listeners below.
        repair.reset();
        selects = RaycastCarRepair::SelectPointer().Subscribe([this](ITarget* t) { selected.push_back(NameOf(t)); });
        clicks = RaycastCarRepair::ClickPointer().Subscribe([this](ITarget* t) { clicked.push_back(NameOf(t)); });
        nulls = RaycastCarRepair::ClickNULL().Subscribe([this] { ++nullClicks; });
    }

    engine::Subscription selects, clicks, nulls;
    std::vector<std::string> selected;
    std::vector<std::string> clicked;
    int nullClicks = 0;
};

TEST_F(RepairPointerTest, SelectIsRaisedOnEachChangeOfTargetOnly) {
    const glm::vec2 hood = ScreenOf(Part("hood")->GetTransform().Position());
    input.MoveMouse(hood);
    // Three frames on one target must add a single entry. An event raised per frame would give
    // "hood" three times here.
    Frame(3);
    input.MoveMouse({5.f, 5.f});
    Frame(3);
    input.MoveMouse(hood);
    Frame(1);
    EXPECT_EQ(selected, (std::vector<std::string>{"hood", "null", "hood"}));
    EXPECT_EQ(pointer->CurrentTarget(), Part("hood"));
}

TEST_F(RepairPointerTest, PressesBecomeClicksExceptOverTheInterfaceOrOffTheScreen) {
    // The part's screen position is worked out from its world position, so the test holds for
    // whatever place the scene gives the hood.
    const glm::vec2 hood = ScreenOf(Part("hood")->GetTransform().Position());
    boltPanel->SetActive(true);  // the cancel button now lies over the screen's corner
    struct Case {
        const char* what;
        glm::vec2 at;
        std::vector<std::string> clicks;
        // Clicks on nothing expected for the case. The interface case expects neither kind of
        // click, which sets it apart from a press on empty ground or off the screen.
        int nulls;
    } cases[] = {
        {"on a part", hood, {"hood"}, 0},
        {"on nothing", {5.f, 5.f}, {}, 1},
        {"over the interface", CancelPoint(), {}, 0},
        {"off the screen", {900.f, 300.f}, {}, 1},
        {"below the screen", {400.f, -10.f}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are emptied per case, since the fixture keeps adding to them for the length
        // of the test.
        clicked.clear();
        nullClicks = 0;
        ClickAt(c.at);
        EXPECT_EQ(clicked, c.clicks);
        EXPECT_EQ(nullClicks, c.nulls);
    }
    // The last case left the mouse at y = -10, below the screen, so the target read here is the
    // one for a position outside it.
    EXPECT_EQ(pointer->CurrentTarget(), nullptr) << "a pointer off the screen points at nothing";
}

TEST_F(RepairPointerTest, AtMostOneClickPerFrameHoweverOftenItIsAskedFor) {
    input.MoveMouse(ScreenOf(Part("hood")->GetTransform().Position()));
    // The frame lets the pointer find the hood under the mouse; the raises below carry no position
    // and act on that target.
    Frame();
    // Three requests inside one frame give one click. After the next Frame a fourth request is
    // taken again, which brings the total to 2.
    for (int i = 0; i < 3; ++i) RaycastCarRepair::SelectClick().Raise();
    EXPECT_EQ(clicked.size(), 1u);
    Frame();
    RaycastCarRepair::SelectClick().Raise();
    EXPECT_EQ(clicked.size(), 2u) << "a new frame takes a new click";
}

TEST_F(RepairPointerTest, ThePointerTakesItsListenersWithItWhenItGoes) {
    W().Destroy(&pointer->GetGameObject());
    // Destruction takes effect by the next frame, so the counts are read after it.
    Frame();
    // The fixture still holds its own subscriptions to the click and select events here, so a
    // count of zero means that the pointer's end empties these shared events for other listeners
    // too.
    EXPECT_EQ(RaycastCarRepair::ClickPointer().Count(), 0);
    EXPECT_EQ(RaycastCarRepair::SelectPointer().Count(), 0);
    EXPECT_EQ(RaycastCarRepair::SelectClick().Count(), 0);
}

// ---- the camera mover ----

TEST_F(RepairPointerTest, ARequestDuringAMoveWaitsForItAndLeavesTheCameraWhereItWent) {
    engine::GameObject* a = W().CreateObject("A");
    a->GetTransform().SetPosition({3.f, 2.f, 0.f});
    engine::GameObject* b = W().CreateObject("B");
    b->GetTransform().SetPosition({-3.f, 2.f, 0.f});
    cam->moveSpeed = 5.f;
    int arrived = 0;
    // The coroutine body uses the closure's captures after each suspension, so the lambda and the
    // locals it refers to must live until the move has ended. Here they last to the end of the
    // test.
    auto go = [&](engine::GameObject* to) -> engine::Task<void> {
        co_await cam->CamSelect(&to->GetTransform());
        ++arrived;
    };
    W().Routines().Run(go(a));
    // Asked for while the move to A is under way. This request does not redirect the camera to B:
    // it waits for the running move and completes with it.
    W().Routines().Run(go(b));
    EXPECT_TRUE(cam->IsMoving());
    W().Advance(3.0);
    EXPECT_EQ(arrived, 2) << "both requests are answered by the one move";
    // A normal move ends within a tolerance of its goal, so the distance is compared with it
    // rather than the positions for equality.
    EXPECT_LT(glm::distance(camera->GetTransform().Position(), a->GetTransform().Position()),
              CameraRepairSelect::kArriveDistance);
    EXPECT_FALSE(cam->IsMoving());
}

TEST_F(RepairPointerTest, AMoverWithoutSpeedJumpsToItsPoseInsteadOfHoldingEveryClick) {
    engine::GameObject* a = W().CreateObject("A");
    a->GetTransform().SetPosition({3.f, 2.f, 0.f});
    // With no speed a stepwise move would never arrive, and whoever awaits it would wait for good.
    // The mover reports the zero as an error and places the camera at once.
    cam->moveSpeed = 0.f;
    engine::LogCapture log;
    bool arrived = false;
    auto go = [&]() -> engine::Task<void> {
        co_await cam->CamSelect(&a->GetTransform());
        arrived = true;
    };
    W().Routines().Run(go());
    Frame(2);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(log.ContainsError("moveSpeed is 0"));
    // The jump copies the pose, so exact equality is expected here, unlike after a move with
    // speed.
    EXPECT_EQ(camera->GetTransform().Position(), a->GetTransform().Position());
}

// ---- the view ----

/// A car part on the drag image, as the car-part cell views are.
class DraggedPart final : public Inventory::ViewCellCountWrite, public Inventory::ICarPartStack {
public:
    // Both overrides do nothing, as the drag test needs only the type: being an ICarPartStack is
    // what marks the dragged cell as a car part.
    void SelectForDrag(Inventory::InteractiveCell&) override {}
    bool OfferToCar() override { return false; }
};

// Each case makes the same mouse drag and differs in the cell being dragged and in whether turning
// was switched on beforehand. A hand item does not stop the turn; a car part does.
TEST_F(RepairPointerTest, TheCarTurnsUnderADragUnlessAPartIsDraggedOrBoltModeHoldsIt) {
    auto* strip = W().CreateObject("Strip")->AddComponent<ViewInventory>();
    view->_inventory = strip;
    engine::GameObject* dragGo = W().CreateObject("Drag");
    auto* plainDrag = dragGo->AddComponent<Inventory::ViewCellCountWrite>();
    auto* partDrag = W().CreateObject("PartDrag")->AddComponent<DraggedPart>();
    struct Case {
        const char* what;
        Inventory::InteractiveCell* drag;
        std::string dragged;
        // The value given to the view's SetActive before the drag; false stands for bolt mode
        // holding the car.
        bool rotateAll;
        bool turns;
    } cases[] = {
        {"nothing dragged", plainDrag, "", true, true},
        {"a hand item dragged", plainDrag, "wrench", true, true},
        {"a car part dragged", partDrag, "hood", true, false},
        {"bolt mode", plainDrag, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.drag->Name = c.dragged;
        strip->SetDragCell(c.drag);
        view->SetActive(c.rotateAll);
        const glm::quat before = view->GetTransform().Rotation();
        input.MoveMouse({100.f, 100.f});
        // The press comes a frame after the mouse has reached its start, so the jump to that point
        // is not part of the drag.
        Frame();
        input.PressMouse(0);
        Frame();
        for (int i = 1; i <= 4; ++i) {
            // Four steps of 20 by 5 pixels, from (100, 100) to (180, 120), each with its own frame
            // so that the view sees continuous movement.
            input.MoveMouse({100.f + 20.f * float(i), 100.f + 5.f * float(i)});
            Frame();
        }
        input.ReleaseMouse(0);
        Frame();
        // The dot product of two unit quaternions is 1 or -1 for the same rotation, hence the
        // absolute value. Below 0.9999 the rotations differ by more than about 1.6 degrees.
        const bool turned = glm::abs(glm::dot(before, view->GetTransform().Rotation())) < 0.9999f;
        EXPECT_EQ(turned, c.turns);
        // With a car part the view was switched on above and must read as off after the drag, so
        // the view itself switches turning off when a part is dragged.
        EXPECT_EQ(view->GetActive(), c.turns);
        c.drag->Name.clear();
    }
}

TEST_F(RepairPointerTest, TheShopTutorialPanelShowsOnlyWhenSet) {
    view->StartShopTutorial();
    EXPECT_TRUE(shopTutorialPanel->ActiveSelf());
    // An empty handle takes the panel away; the calls after it must cope with having none.
    view->ShopTutorialPanel = {};
    view->StartShopTutorial();  // nothing to show: nothing happens
    view->StartShopTutorialBTN(2);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Starts from the plain cars fixture without the ready-made repair scene, so what these tests find
// comes from the objects they build or load themselves.
class RepairPointerTemplateTest : public CarsTest {};

TEST_F(RepairPointerTemplateTest, TheTemplateBuildsThePointerSideOfTheRepairSceneWithoutErrors) {
    // Component types must be registered before scene text that names them is loaded.
    engine::RegisterUiComponents();
    engine::GameObject* camGo = W().CreateObject("Repair Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<engine::Camera>();
    // Capture begins after the camera is set up and before the load, so the error count covers
    // building the template and its first two frames.
    engine::LogCapture log;
    engine::Scene scene = W().LoadSceneFromText(R"({"objects": [{"template": "repair_pointer"}]})", "Repair");
    ASSERT_TRUE(scene.IsValid());
    W().RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    RepairView* view = RepairView::Instance().Get();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->CancelButton && view->BoltPanel && view->BoltPanel_Repair && view->GameUi &&
                view->ShopTutorialPanel && view->sfxSource);
    auto* cam = W().FindObjectOfType<CameraRepairSelect>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->initCamPos);
    // A speed of zero would make the mover report an error and jump instead of travelling.
    EXPECT_GT(cam->moveSpeed, 0.f);
    EXPECT_NE(W().FindObjectOfType<RaycastCarRepair>(), nullptr);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(RepairPointerTemplateTest, OverTheOpenWorldThePointerAndMoverTakeTheRepairScenesOwnCamera) {
    engine::GameObject* garageCam = W().CreateObject("Garage Camera");
    garageCam->SetTag("MainCamera");
    garageCam->AddComponent<engine::Camera>();
    // The repair camera carries no tag, while the garage camera is tagged as the main one. Looking
    // up the main camera would therefore give the wrong one; pointer and mover have to search
    // their own scene.
    engine::Scene scene = W().LoadSceneFromText(
        R"({"objects": [{"id": 1, "name": "Repair Camera", "components": [{"type": "Camera"}]},
                        {"template": "repair_pointer"}]})",
        "Repair");
    ASSERT_TRUE(scene.IsValid());
    W().RunFrames(2);
    engine::Camera* repairCam = W().Find("Repair Camera")->GetComponent<engine::Camera>();
    EXPECT_EQ(W().FindObjectOfType<RaycastCarRepair>()->mainCamera.Get(), repairCam);
    EXPECT_EQ(W().FindObjectOfType<CameraRepairSelect>()->cam.Get(), &repairCam->GetTransform());
    EXPECT_NE(engine::Camera::Main(W()), repairCam) << "the open world's camera is still the main one";
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(RepairPointerTemplateTest, TheStripHasRoomWhileOneOfItsCellsIsEmpty) {
    engine::GameObject* slotTemplate = W().CreateObject("Slot");
    slotTemplate->SetActive(false);
    auto* slot = slotTemplate->AddComponent<Inventory::CellAction>();
    engine::GameObject* itemTemplate = W().CreateObject("Item");
    itemTemplate->SetActive(false);
    auto* item = itemTemplate->AddComponent<Inventory::ViewCellCountWrite>();
    engine::GameObject* stripGo = W().CreateObject("Strip");
    // The strip stays inactive while its templates and cell count are set, because it builds its
    // cells on activation: CellCount is already 2 right after SetActive(true).
    stripGo->SetActive(false);
    auto* view = stripGo->AddComponent<ViewInventory>();
    view->initCell = slot;
    view->noneCellCountWrite = item;
    view->inventory.countCell = 2;
    stripGo->SetActive(true);
    ASSERT_EQ(view->CellCount(), 2);

    ViewInventoryStrip strip(view);
    DetailData hood;
    hood.Detail = "hood";
    struct Case {
        const char* what;
        // The name held by each of the two cells; an empty name means the cell is free.
        std::vector<std::string> names;
        bool room;
    } cases[] = {{"empty", {"", ""}, true}, {"one taken", {"door_fl", ""}, true}, {"full", {"door_fl", "trunk"}, false}};
    for (const Case& c : cases) {
        for (int i = 0; i < 2; ++i) view->Cell(i)->Resource()->Name = c.names[static_cast<std::size_t>(i)];
        EXPECT_EQ(strip.HasRoomFor(hood), c.room) << c.what;
    }
    DetailData unnamed;
    // The loop ended with a full strip. Freeing cell 0 makes room, so the refusal below can come
    // only from the record having no key.
    view->Cell(0)->Resource()->Name.clear();
    EXPECT_FALSE(strip.HasRoomFor(unnamed)) << "a record without an identifier has no key to go under";
    EXPECT_EQ(StripKey(hood), "hood");
    // When both are set, the tuning key wins over the plain part name as the strip's key.
    hood.TunningDetailKey = "bmw_hood_carbon";
    EXPECT_EQ(StripKey(hood), "bmw_hood_carbon");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

TEST_F(RepairPointerTest, AViewFromATemplateTurnsTheLoadersCarStand) {
    engine::GameObject* stand = W().CreateObject("Car Stand");
    engine::GameObject* loaderGo = W().CreateObject("Car Loader");
    // Kept inactive until carTarget is set, so the loader wakes with its stand already known.
    loaderGo->SetActive(false);
    loaderGo->AddComponent<LoadCarOrder>()->carTarget = &stand->GetTransform();
    loaderGo->SetActive(true);
    // Moves the turning from the view's own transform to the stand named by the loader.
    view->turnLoaderCarTarget = true;
    const glm::quat viewBefore = view->GetTransform().Rotation();
    input.MoveMouse({100.f, 100.f});
    Frame();
    input.PressMouse(0);
    Frame();
    input.MoveMouse({160.f, 100.f});
    Frame();
    input.ReleaseMouse(0);
    Frame();
    // The stand was created unturned, so it is compared with the identity rotation; glm's
    // constructor takes w first.
    EXPECT_LT(glm::abs(glm::dot(stand->GetTransform().Rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 0.9999f);
    // Exact equality is right here: the view's transform must not be touched at all.
    EXPECT_EQ(view->GetTransform().Rotation(), viewBefore);
}

}  // namespace
}  // namespace game::testing
