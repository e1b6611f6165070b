// The bolt machine driven through the engine's pointer events on a headless
// 800 x 600 screen, with the real BMW car: parts clicked, bolts unscrewed with
// their animation, parts dropped into the strip and screwed back on.
#include "cars/repair/repair_car.hpp"

#include <gtest/gtest.h>

#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/repair_pointer_scene.hpp"
#include "cars/repair/repair_scene_test_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/base/log.hpp"
#include "engine/di/di_container.hpp"
#include "frame/persistence/save_load.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game::testing {
namespace {

// Adds nothing to the base scene, which supplies the machine, the panels and a strip the tests can
// steer: taken lists the parts handed over, and freeCells sets how many more fit.
class RepairCarTest : public RepairPointerScene {};

// Takes one part round the whole cycle. BoltCheck tells where it stands: 4 when fitted, 2 after
// two bolts are out, 0 at the drop, and 4 again once each bolt has been driven back in.
TEST_F(RepairCarTest, APartComesOffBoltByBoltWithCancelAndResumeAndIsScrewedBackOn) {
    DetailView* hood = Part("hood");
    ASSERT_NE(hood, nullptr);
    ASSERT_EQ(hood->GetCountBolt(), 4);
    PoseAbove(hood);

    // A click on the part: bolt mode, the camera flies to the part.
    Click(hood);
    // Checked before Settle, so the part in work, the badge and the swap of panels must come with
    // the click itself and not wait for the camera.
    EXPECT_EQ(repair->Detail(), hood);
    EXPECT_TRUE(repair->IsNotif());
    EXPECT_FALSE(gameUi->ActiveSelf());
    EXPECT_TRUE(boltPanel->ActiveSelf());
    Settle();
    EXPECT_EQ(BoltsShown(hood), (std::vector<bool>{true, true, true, true}));
    EXPECT_FALSE(view->_isRotateAll) << "the car holds still while its bolts are worked";

    // Two bolts clicked in quick succession animate together; a second click on a
    // turning bolt is ignored, so each counts once.
    Click(BoltOf(hood, 0));
    Click(BoltOf(hood, 1));
    Click(BoltOf(hood, 0));
    EXPECT_TRUE(BoltOf(hood, 0)->isAnim);
    // Nothing has settled since the bolt clicks, so this cancel lands while bolts are still
    // turning and must be ignored. The same click after Settle does leave bolt mode.
    ClickAt(CancelPoint());
    EXPECT_EQ(repair->Detail(), hood) << "bolt mode is not left while a bolt turns";
    Settle();
    EXPECT_EQ(hood->BoltCheck, 2);
    // The ids of the two bolts taken out, with -1 in the places not yet used; the counter above
    // has gone from 4 to 2 to match.
    EXPECT_EQ(hood->BoltIds(), (std::vector<int>{0, 1, -1, -1}));

    // Cancel: the camera returns and the interface is back; the counter stays.
    ClickAt(CancelPoint());
    Settle();
    EXPECT_EQ(repair->Detail(), nullptr);
    EXPECT_TRUE(gameUi->ActiveSelf());
    EXPECT_FALSE(boltPanel->ActiveSelf());
    EXPECT_TRUE(view->_isRotateAll);
    // IsSet stays true for as long as a bolt holds the part; it turns false only at the drop.
    EXPECT_TRUE(hood->IsSet);

    // Again: the two remaining bolts show, and two more clicks drop the part.
    Click(hood);
    Settle();
    EXPECT_EQ(BoltsShown(hood), (std::vector<bool>{false, false, true, true}));
    Click(BoltOf(hood, 2));
    Click(BoltOf(hood, 3));
    Settle();
    EXPECT_FALSE(hood->IsSet);
    EXPECT_FALSE(hood->GetGameObject().ActiveSelf());
    EXPECT_EQ(hood->BoltCheck, 0);
    ASSERT_EQ(strip->taken.size(), 1u);
    EXPECT_EQ(strip->taken[0].Detail, "hood");
    EXPECT_EQ(repair->Detail(), nullptr);
    EXPECT_FALSE(repair->IsNotif());
    EXPECT_TRUE(gameUi->ActiveSelf());

    // Back on: the fitting cell hands the part over; four driven bolts fit it.
    PlaceForScrewing(hood);
    Settle();
    // No Settle between these clicks: screwing on counts a bolt without waiting for an animation
    // to end, so IsSet turns true with the fourth click, while the return to the free state still
    // needs the Settle after it.
    for (int i = 0; i < 3; ++i) Click(BoltOf(hood, i));
    EXPECT_FALSE(hood->IsSet) << "three of four bolts in";
    Click(BoltOf(hood, 3));
    EXPECT_TRUE(hood->IsSet);
    Settle();
    EXPECT_EQ(repair->Detail(), nullptr);
    EXPECT_EQ(hood->BoltCheck, 4);
    EXPECT_TRUE(gameUi->ActiveSelf());
    EXPECT_FALSE(boltPanelRepair->ActiveSelf());
    EXPECT_TRUE(view->_isRotateAll);
    EXPECT_GT(checkDetails, 0);
}

// A TakeOff part skips bolt mode. The strip already has it and IsSet is false before anything
// settles, so this path may not wait for the camera.
TEST_F(RepairCarTest, APartWithoutBoltsComesOffWithOneClick) {
    DetailView* mirror = Part("mirror_l");
    ASSERT_NE(mirror, nullptr);
    ASSERT_EQ(mirror->GetDismantling(), EDismantling::TakeOff);
    Click(mirror);
    ASSERT_EQ(strip->taken.size(), 1u) << "handed to the strip within the click";
    EXPECT_EQ(strip->taken[0].Detail, "mirror_l");
    EXPECT_FALSE(mirror->IsSet);
    Settle();
    EXPECT_EQ(repair->Detail(), nullptr);
}

// Guards the reset of the bolt counter. A part missing from the start still has a BoltCheck of 2
// for its 2 bolts, so without a reset it would count as full before the first click, and the check
// after one bolt would fail.
TEST_F(RepairCarTest, ScrewingOnTakesEveryBoltWhetherThePartCameOffHereOrWasMissingFromTheStart) {
    // Both rounds share one trunk, so the order matters: the first ends with it fitted again and
    // its counter at 2, which is the state the second round turns into a missing part.
    for (const bool missingFromStart : {false, true}) {
        SCOPED_TRACE(missingFromStart ? "missing from the start" : "taken off in the scene");
        DetailView* trunk = Part("trunk");
        ASSERT_EQ(trunk->GetCountBolt(), 2);
        PoseAbove(trunk);
        if (missingFromStart) {
            // As the scene builds a car with a missing part: its counter is the one it was made with.
            trunk->IsSet = false;
            trunk->GetDetailData().missing = true;
            trunk->GetGameObject().SetActive(false);
            ASSERT_EQ(trunk->BoltCheck, 2);
        } else {
            Click(trunk);
            Settle();
            Click(BoltOf(trunk, 0));
            Click(BoltOf(trunk, 1));
            Settle();
            ASSERT_FALSE(trunk->IsSet);
        }
        PlaceForScrewing(trunk);
        Settle();
        Click(BoltOf(trunk, 0));
        EXPECT_FALSE(trunk->IsSet) << "one bolt of two";
        Click(BoltOf(trunk, 1));
        EXPECT_TRUE(trunk->IsSet);
        Settle();
        EXPECT_EQ(repair->Detail(), nullptr);
    }
}

// With one bolt of two in, the part is neither fitted nor in the strip. If dispose did not hand it
// over, it would be in neither place when the strip saves.
TEST_F(RepairCarTest, AtTheSceneEndAHalfScrewedPartReachesTheStripBeforeAnythingWaits) {
    DetailView* trunk = Part("trunk");
    PoseAbove(trunk);
    trunk->IsSet = false;
    trunk->GetGameObject().SetActive(false);
    PlaceForScrewing(trunk);
    Settle();
    Click(BoltOf(trunk, 0));
    ASSERT_FALSE(trunk->IsSet);

    repair->Dispose();
    ASSERT_EQ(strip->taken.size(), 1u) << "the strip saves right after the dispose, in the same frame";
    EXPECT_EQ(strip->taken[0].Detail, "trunk");
    EXPECT_FALSE(trunk->GetGameObject().ActiveSelf());
    // Lets tasks that were still waiting run out. The count staying at 1 shows that none of them
    // hands the part over a second time.
    Settle();
    EXPECT_EQ(strip->taken.size(), 1u);
}

// Room is checked at two moments, the click on the part and the click on its last bolt, and each
// case fills the strip before one of them. Both rounds must end with the hood on and the machine
// free, since they share the hood.
TEST_F(RepairCarTest, AFullStripKeepsThePartOnAndTellsThePlayer) {
    DetailView* hood = Part("hood");
    PoseAbove(hood);
    struct Case {
        const char* what;
        // With 0 the click on the part is refused at once; with 1 bolt mode opens and the strip is
        // filled later, before the fourth bolt.
        int freeCellsAtClick;
    } cases[] = {{"full before the part is clicked", 0}, {"filled while the bolts come out", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip->freeCells = c.freeCellsAtClick;
        // A new capture for each round, so the warning checked at the end has to come from that
        // round.
        engine::LogCapture log;
        Click(hood);
        if (c.freeCellsAtClick == 0) {
            EXPECT_GT(Toasts(), 0);
            EXPECT_EQ(repair->Detail(), nullptr) << "no bolt mode for a part with nowhere to go";
            Settle();
        } else {
            Settle();
            // Three of four bolts out leaves BoltCheck at 1, so the next click is the one that
            // would drop the part.
            for (int i = 0; i < 3; ++i) Click(BoltOf(hood, i));
            Settle();
            strip->freeCells = 0;  // the bench has just returned a part
            Click(BoltOf(hood, 3));
            EXPECT_GT(Toasts(), 0);
            Settle();
            EXPECT_EQ(hood->BoltCheck, 1) << "the last bolt stays in";
            // The refusal leaves the machine in bolt mode, so it takes a cancel to free it.
            ClickAt(CancelPoint());
            Settle();
        }
        EXPECT_TRUE(log.ContainsWarning("the parts strip has no free cell"));
        EXPECT_TRUE(hood->IsSet);
        EXPECT_TRUE(hood->GetGameObject().ActiveSelf());
        EXPECT_TRUE(strip->taken.empty());
        EXPECT_EQ(repair->Detail(), nullptr);
    }
}

// Covers the first of a bolt's two waits, the one for its animator to enter the unscrew state.
// Giving up must still count the bolt and clear isAnim, because a bolt that kept turning would
// block the cancel for good.
TEST_F(RepairCarTest, ABoltWhoseAnimatorNeverReachesTheUnscrewStateTimesOutAndCounts) {
    DetailView* trunk = Part("trunk");
    PoseAbove(trunk);
    Click(trunk);
    Settle();
    Bolt* bolt = BoltOf(trunk, 0);
    // A disabled animator does not move between states, so the click's trigger cannot bring it to
    // the unscrew state.
    bolt->animator->SetEnabled(false);
    engine::LogCapture log;
    Click(bolt);
    Settle();
    EXPECT_TRUE(bolt->isAnim) << "still waiting for the state";
    // Settle alone is too short for the time-out and one more second is enough; the test pins its
    // length no closer than that.
    W().Advance(1.0);
    EXPECT_TRUE(log.ContainsWarning("never reached \"Bolt Unscrew\""));
    EXPECT_FALSE(bolt->isAnim);
    EXPECT_EQ(trunk->BoltCheck, 1) << "the bolt counts and the work goes on";
    ClickAt(CancelPoint());
    Settle();
    EXPECT_EQ(repair->Detail(), nullptr) << "bolt mode can be left again";
}

// Covers the second wait, for the end of the animation. Counting the bolt and releasing it are
// separate steps, so the two checks on isAnim differ although BoltCheck is already 1 at the first.
TEST_F(RepairCarTest, ABoltWhoseEndEventNeverComesIsReleasedAfterATimeOut) {
    // This controller does reach "Bolt Unscrew" on the trigger, so the first wait is met and only
    // the end event stays away.
    hw.AddFile("animators/bolt_silent.json", R"({
        "parameters": [{"name": "Unscrew", "type": "Trigger"}],
        "defaultState": "Bolt Idle",
        "states": [{"name": "Bolt Idle", "length": 1.0, "loop": true},
                   {"name": "Bolt Unscrew", "clip": "bolt_unscrew", "length": 0.6}],
        "transitions": [{"from": "Bolt Idle", "to": "Bolt Unscrew",
                         "conditions": [{"parameter": "Unscrew", "mode": "If"}]}]})");
    DetailView* trunk = Part("trunk");
    PoseAbove(trunk);
    Click(trunk);
    Settle();
    Bolt* bolt = BoltOf(trunk, 1);
    bolt->animator->SetRuntimeAnimatorController("bolt_silent");
    engine::LogCapture log;
    Click(bolt);
    // The state lasts 0.6 s, so after 1.0 s the animation is over and the bolt counted, yet it is
    // still held. The second 1.0 s takes it past the time-out, which frees and hides it.
    W().Advance(1.0);
    EXPECT_EQ(trunk->BoltCheck, 1);
    EXPECT_TRUE(bolt->isAnim) << "the end event may still come";
    W().Advance(1.0);
    EXPECT_TRUE(log.ContainsWarning("end event did not come"));
    EXPECT_FALSE(bolt->isAnim);
    EXPECT_FALSE(bolt->boltView->ActiveSelf());
}

// The click's task is still waiting for the camera when the cancel comes. If it carried on after
// the flight regardless, it would show the bolts and stop the car with no part in work, which the
// last two checks rule out.
TEST_F(RepairCarTest, ACancelDuringTheCameraFlightLeavesTheBoltsHiddenAndTheCarTurning) {
    DetailView* hood = Part("hood");
    PoseAbove(hood);
    cam->moveSpeed = 2.f;
    Click(hood);
    ClickAt(CancelPoint());
    // Long enough for the flight and the way home to be over, so a late entry into bolt mode would
    // have shown by now.
    W().Advance(4.0);
    EXPECT_EQ(repair->Detail(), nullptr);
    EXPECT_TRUE(gameUi->ActiveSelf());
    EXPECT_EQ(BoltsShown(hood), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(view->_isRotateAll);
}

// The stored key decides: at 0 taking off a replacement part opens the panel, at 1 the panel stays
// closed.
TEST_F(RepairCarTest, TakingOffAReplacementPartOpensTheShopTutorialUntilItIsDone) {
    for (const int shopTutorial : {0, 1}) {
        SCOPED_TRACE(shopTutorial);
        SaveLoad::SetInt(RepairView::kShopTutorialKey, shopTutorial);
        // Closed by hand, or the panel opened in the first round would still be active in the
        // second.
        shopTutorialPanel->SetActive(false);
        // The first round takes the left mirror off, so the second needs one that is still on the
        // car.
        DetailView* mirror = Part(shopTutorial == 0 ? "mirror_l" : "mirror_r");
        mirror->SetDetail(EBreak::Replacement);
        Click(mirror);
        Settle();
        EXPECT_EQ(shopTutorialPanel->ActiveSelf(), shopTutorial == 0);
    }
    view->EndShopTutorial();
    EXPECT_EQ(SaveLoad::GetInt(RepairView::kShopTutorialKey), 1);
}

TEST_F(RepairCarTest, TheContainerMakesTheMachineFromTheScenesObjects) {
    // The fixture's own machine goes first, so that only the one made by the container is left
    // listening.
    repair->Dispose();
    repair.reset();
    auto* inventory = W().CreateObject("Strip")->AddComponent<ViewInventory>();
    engine::DiContainer container(W(), engine::Scene{});
    container.Bind<CameraRepairSelect>().FromInstance(cam);
    container.Bind<RepairView>().FromInstance(view);
    container.Bind<ViewInventory>().FromInstance(inventory);
    container.BindInterfacesAndSelfTo<RepairCar, engine::IInitializable, engine::IDisposable>().AsSingle();
    RepairCar* made = container.Resolve<RepairCar>();
    ASSERT_NE(made, nullptr);
    // Counted after Resolve but before InitializeAll, so the extra listener must come from
    // Initialize and not from making the object. DisposeAll has to bring the count back to this
    // value.
    const int listeners = RaycastCarRepair::ClickPointer().Count();
    container.InitializeAll();
    EXPECT_EQ(RaycastCarRepair::ClickPointer().Count(), listeners + 1);
    container.DisposeAll();
    EXPECT_EQ(RaycastCarRepair::ClickPointer().Count(), listeners);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

class RepairTutorialTest : public RepairPointerScene {
protected:
    // The object stays inactive until the keys and stages are filled in, so the manager does not
    // start without them.
    RepairTutorialTest() {
        engine::GameObject* go = W().CreateObject("Tutorial");
        go->SetActive(false);
        tutorial = go->AddComponent<TutorialManager>();
        tutorial->PrefsStageKey = "TutorialStage_Repair";
        tutorial->PrefsCompleteKey = "Tutorial_Repair_Complete";
        // Sixteen stages give indices 0 to 15; the last step tested moves from 14 to 15.
        tutorial->stages.resize(16);
        for (TutorialStage& stage : tutorial->stages) stage.waitForExternalTrigger = true;
        go->SetActive(true);
        Frame(5);
    }
    // Belongs to its game object; the tests write its currentStageIndex directly.
    TutorialManager* tutorial = nullptr;
};

// Each repair step may move the tutorial only from its own stages: entering bolt mode from 0 and
// 10, the drop from 6, the last bolt driven in from 14. Stage 3 shows that a step at another stage
// leaves the index alone.
TEST_F(RepairTutorialTest, TheRepairStepsAdvanceTheTutorialOnlyAtTheirOwnStages) {
    DetailView* trunk = Part("trunk");
    PoseAbove(trunk);
    struct Step {
        const char* what;
        int stageBefore;
        int stageAfter;
    };
    auto at = [&](int stage) { tutorial->currentStageIndex = stage; };

    for (const Step s : {Step{"bolt mode at stage 0", 0, 1}, Step{"bolt mode at stage 10", 10, 11},
                         Step{"bolt mode at stage 3", 3, 3}}) {
        SCOPED_TRACE(s.what);
        at(s.stageBefore);
        Click(trunk);
        Settle();
        EXPECT_EQ(tutorial->currentStageIndex, s.stageAfter);
        // No bolt was touched, so the cancel leaves the trunk whole for the next step and for the
        // drop below.
        ClickAt(CancelPoint());
        Settle();
    }
    // The part drops at stage 6.
    Click(trunk);
    Settle();
    Click(BoltOf(trunk, 0));
    Settle();
    // Set only after the first bolt is out, so the move from 6 to 7 must come from the second bolt
    // and the drop it causes.
    at(6);
    Click(BoltOf(trunk, 1));
    Settle();
    EXPECT_EQ(tutorial->currentStageIndex, 7);
    // Screwed back on: the stage current at the click on the last bolt counts.
    PlaceForScrewing(trunk);
    Settle();
    Click(BoltOf(trunk, 0));
    at(14);
    Click(BoltOf(trunk, 1));
    Settle();
    EXPECT_EQ(tutorial->currentStageIndex, 15);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The shipped repair scene, opened over a garage for a BMW order: its pointer,
// camera mover, view and bolt machine come from the "repair_pointer" template
// and meet the scene's strip through its installer.
class ShippedRepairSceneTest : public RepairOverGarageTest {
protected:
    // The base is built before the members, so the world exists when input is bound to it.
    ShippedRepairSceneTest() : RepairOverGarageTest(true), input(W().Input()) {}
    engine::ScriptedInput input;
};

TEST_F(ShippedRepairSceneTest, AClickedPartComesOffBoltByBoltIntoTheScenesStrip) {
    // Clicks are sent as pixels worked out by the camera, so the screen size is fixed before the
    // scenes load.
    W().Input().SetScreenSize({1280, 720});
    hw.AddScene("Garage", kTestGarageScene);
    W().LoadScene("Garage");
    W().RunFrames(1);
    controller = AdaptiveSceneController::GetOrCreate();
    ASSERT_NE(controller, nullptr);
    // Starts before the scene opens, so errors logged while it loads are caught too.
    engine::LogCapture log;
    Open(std::make_shared<Order>(2, "bmw", "ShopCar_bmw", std::vector<Detail>{}, CarTypeEnum::BMW));
    W().Advance(2.0);
    for (const engine::LogEntry& e : log.Entries()) {
        // The loader writes its progress lines "1" and "DetailsCount: n" at error level.
        const bool loaderProgress = e.text == "1" || e.text.rfind("DetailsCount: ", 0) == 0;
        EXPECT_TRUE(loaderProgress || e.level != engine::LogLevel::Error) << e.text;
    }

    DetailView* trunk = Part("trunk");
    ASSERT_NE(trunk, nullptr);
    RepairView* view = RepairView::Instance().Get();
    ASSERT_NE(view, nullptr);
    auto* camera = W().Find("Repair Root/Repair Camera")->GetComponent<engine::Camera>();
    // Projects the point anew at each call, so a click still hits its target after the camera has
    // flown to another place.
    auto clickAt = [&](glm::vec3 world) { ClickPointer(W(), input, glm::vec2(camera->WorldToScreenPoint(world))); };
    // Worked from above, so the bolts face the camera.
    engine::GameObject* pose = W().CreateObject("Trunk Pose");
    // The 0.3 along z keeps the view from being exactly vertical, a direction in which LookAt has
    // no clear up.
    pose->GetTransform().SetPosition(trunk->GetTransform().Position() + glm::vec3(0.f, 2.5f, 0.3f));
    pose->GetTransform().LookAt(trunk->GetTransform().Position());
    trunk->SetCameraTo(pose);

    clickAt(trunk->GetTransform().Position());
    EXPECT_TRUE(view->BoltPanel->ActiveSelf());
    W().Advance(2.0);
    for (const auto& bolt : trunk->GetBolts()) {
        clickAt(bolt->GetTransform().Position());
        // Each bolt gets time to come out before the next click, so here the bolts do not overlap
        // as they do in the headless tests.
        W().Advance(1.6);
    }
    W().Advance(2.0);
    EXPECT_FALSE(trunk->IsSet);
    EXPECT_FALSE(trunk->GetGameObject().ActiveSelf());
    EXPECT_TRUE(view->GameUi->ActiveSelf());
    auto* strip = W().FindObjectOfType<ViewInventory>();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->ContainsResource("trunk")) << "the part lies in the scene's strip";
}

}  // namespace
}  // namespace game::testing
