/*
 * Tests the lift zone's repair button, the repair it starts and the gaze display, with the
 * camera's look choosing the lift. LiftZone lays out four lifts as ray targets; its tests press
 * repair and then check the lift, the car and the repair scene, and one closes that scene with
 * each possible result. LiftGaze builds the gaze display on top of the same setup and checks its
 * buttons, its lock panel and key E. Actions are followed by world frames before the checks,
 * because the look and the repair take effect while the world runs.
 */
#include "orders/station/elevator_repair_controller.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/ui/text.hpp"
#include "orders/station/elevator_gaze_detector.hpp"
#include "orders/station/station_test_fixture.hpp"

namespace game::testing {
namespace {

// "ElevatorLayer" has to be among the names: SetUp looks its number up for the lifts, and
// HoveredLift finds nothing when the lookup gives a negative number.
constexpr const char* kLayers = R"(["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "Player", "Car",
    "Interactable", "ElevatorLayer"])";
// Only "bmw" and "volga" have an entry. The order test relies on the volga one to get its car
// type.
constexpr const char* kCars = R"({"carEntries": [{"CarTypeP": 1, "KeyCar": "bmw"}, {"CarTypeP": 4, "KeyCar": "volga"}]})";

class LiftZone : public StationTest {
protected:
    // The two files go in before the base SetUp, so that whatever it builds can already read the
    // layers and the car catalogue.
    void SetUp() override {
        hw.AddFile("resources/Layers.json", kLayers);
        hw.AddFile("resources/CarsData.json", kCars);
        StationTest::SetUp();
        // The lifts are look targets on "ElevatorLayer", side by side in front of the camera.
        const int layer = engine::LayerMask::NameToLayer(W(), "ElevatorLayer");
        // The x positions come out as -3, 0, 3 and 6. With boxes 2 wide that leaves a gap of 1
        // between neighbours, so a look at one lift's centre does not touch the next.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& go = Lift(i)->GetGameObject();
            go.SetLayer(layer);
            go.AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.5f});
            go.GetTransform().SetPosition({static_cast<float>(i) * 3.f - 3.f, 1, -7});
        }
        // Lift 1 is the one the zone repairs on, and it has to be without an order to count as
        // free.
        Lift(1)->order = nullptr;
    }

    // The one frame lets the components that follow the look see the new direction before the
    // caller checks them.
    void LookAt(glm::vec3 point) {
        camera->GetTransform().LookAt(point);
        W().RunFrames(1);
    }

    /// A car picked in the zone, pressed for repair: the lift is up and the repair scene open.
    engine::GameObject* RepairStarted(const std::string& key = "bmw") {
        engine::GameObject* car = MakeCar(key, "zone-car");
        Pick(car);
        zoneRepairBtn->onClick.Invoke();
        W().RunFrames(3);
        return car;
    }

    AdaptiveSceneController* Controller() { return AdaptiveSceneController::Instance(); }
};

// The button needs three things at once: the look on lift 1, that lift unlocked, and no order on
// it.
TEST_F(LiftZone, TheRepairButtonShowsOnlyForTheFreeOwnedCarLift) {
    struct Case {
        const char* name;
        int looked;
        bool lockLift1;
        bool busyLift1;
        bool shown;
    };
    // The first row meets every condition; each later row breaks exactly one, so a failing row
    // names the condition at fault.
    const std::vector<Case> cases = {
        {"the free repair lift", 1, false, false, true},
        {"a free board lift", 0, false, false, false},
        {"the repair lift locked", 1, true, false, false},
        {"the repair lift holding an order", 1, false, true, false},
    };
    engine::GameObject* car = MakeCar("bmw", "zone-car");
    Pick(car);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lock and order are both written anew for each row, so nothing carries over from the row
        // before.
        Lift(1)->active = !c.lockLift1;
        Lift(1)->order = c.busyLift1 ? std::make_shared<Order>() : nullptr;
        LookAt(Lift(c.looked)->GetTransform().Position());
        EXPECT_EQ(zoneRepairBtn->GetGameObject().ActiveSelf(), c.shown);
    }
}

// Covers both reasons for a refusal with the same checks: the car stays visible and in place, no
// scene opens, and the log says why.
TEST_F(LiftZone, ARepairOnALockedOrBusyLiftIsRefusedAndTheCarStaysWhereItIs) {
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "busy");
        Lift(1)->active = !locked;
        Lift(1)->order = locked ? nullptr : std::make_shared<Order>();
        engine::GameObject* car = MakeCar("bmw", "zone-car");
        Pick(car);
        const glm::vec3 before = car->GetTransform().Position();
        engine::LogCapture log;
        // Calls the handler directly, since the button is not shown for such a lift. The refusal
        // therefore has to come from the handler itself.
        zoneRepair->OnRepairPressed();
        W().RunFrames(3);
        EXPECT_TRUE(car->ActiveSelf());
        EXPECT_EQ(car->GetTransform().Position(), before);
        EXPECT_FALSE(Controller() && Controller()->IsOpen());
        // The count is not reset between the rounds, so 0 in the second also covers the first.
        EXPECT_EQ(Lift(1)->ups, 0);
        EXPECT_TRUE(log.ContainsWarning("locked or busy"));
        // The next round makes a car with the same id, so this one has to be gone first.
        W().Destroy(car);
        W().RunFrames(3);
    }
}

TEST_F(LiftZone, TheOrderNamesTheCarsOwnModelAndKeepsMissingParts) {
    engine::GameObject* car = MakeCar("volga", "zone-car");
    // Without an offer for "volga" the repair would be refused, as it is for "lada" in the test
    // further down.
    offers.push_back({"volga", "ShopCar_volga"});
    // The two records differ in kind: the hood is fitted but broken, the door is sound but
    // missing. Both have to reach the order.
    car->GetComponent<OwnedCarComponent>()->Breakdowns = {{"hood", EBreak::Repair, false},
                                                           {"door_l", EBreak::None, true}};
    Pick(car);
    zoneRepair->OnRepairPressed();
    W().RunFrames(3);

    ASSERT_TRUE(Controller() && Controller()->IsOpen());
    const auto order = Controller()->DataOnMainScene()->order;
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->CarType, CarTypeEnum::Volga);
    EXPECT_EQ(order->Level, 0);
    EXPECT_EQ(order->Car, "volga");
    const std::vector<Detail> expected = {{"hood", EBreak::Repair, false}, {"door_l", EBreak::None, true}};
    EXPECT_EQ(order->Breakdowns, expected);
    // Compares pointers: the lift and the scene hold the same order object, not two equal ones.
    EXPECT_EQ(Lift(1)->order, order);
    EXPECT_TRUE(Lift(1)->up);
    EXPECT_FALSE(car->ActiveSelf()) << "the lift shows its own copy meanwhile";
    // One start, for lift id 1. A second start or another lift would change the list.
    EXPECT_EQ(orders->started, std::vector<int>{1});
    EXPECT_EQ(manager->CarId, "zone-car") << "the repair scene restores this car's fitting";
}

TEST_F(LiftZone, EveryCloseBringsTheCarBackAndOnlyThePressedRepairsCloseIsHeard) {
    struct Case {
        const char* name;
        // The result has three states: true, false, or no value when the scene closes without one.
        // Only true clears the breakdowns.
        AdaptiveSceneController::SceneResult result;
        bool breakdownsCleared;
    };
    const std::vector<Case> cases = {
        {"done", true, true},
        {"not done", false, false},
        {"no result", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* car = MakeCar("bmw", "zone-car");
        // Each case starts with damage, otherwise an empty list after the close would prove
        // nothing.
        car->GetComponent<OwnedCarComponent>()->Breakdowns = {{"hood", EBreak::Repair, false}};
        Pick(car);
        zoneRepair->OnRepairPressed();
        W().RunFrames(3);
        ASSERT_TRUE(Controller()->IsOpen());

        Controller()->CloseAdaptiveScene(c.result);
        W().RunFrames(3);
        EXPECT_TRUE(car->ActiveSelf());
        EXPECT_EQ(car->GetTransform().Position(), exit->Position());
        EXPECT_FALSE(Lift(1)->up);
        EXPECT_FALSE(Lift(1)->carShown);
        EXPECT_EQ(Lift(1)->order, nullptr) << "the lift is free for the next car";
        EXPECT_EQ(car->GetComponent<OwnedCarComponent>()->Breakdowns.empty(), c.breakdownsCleared);
        EXPECT_FALSE(zoneRepair->IsRepairing());
        EXPECT_TRUE(manager->CarId.empty());

        // Another scene's close later on moves nothing.
        const int downs = Lift(1)->downs;
        // Moves the car off the exit point, so that being brought back a second time would show as
        // a changed position.
        car->GetTransform().SetPosition({0, 0.5f, 0});
        // This scene is loaded directly and not by a press, so its close belongs to no repair of
        // the zone, although the same controller reports it.
        ASSERT_TRUE(Controller()->LoadAdaptiveScene("Repair", SendAddScene{}, false));
        W().RunFrames(2);
        Controller()->CloseAdaptiveScene(true);
        W().RunFrames(3);
        // Compared with the count read just before, because the lift has gone down once more with
        // every case.
        EXPECT_EQ(Lift(1)->downs, downs);
        EXPECT_EQ(car->GetTransform().Position(), glm::vec3(0, 0.5f, 0));

        W().Destroy(car);
        W().RunFrames(3);
    }
}

// The offer is looked up before anything is changed, so a failed lookup leaves the car visible and
// in place, and the lift without an order.
TEST_F(LiftZone, ACarWithoutAnOfferIsNeitherHiddenNorMoved) {
    engine::GameObject* car = MakeCar("lada", "zone-car");
    Pick(car);
    const glm::vec3 before = car->GetTransform().Position();
    engine::LogCapture log;
    zoneRepair->OnRepairPressed();
    W().RunFrames(3);
    EXPECT_TRUE(log.ContainsError("CarElevatorInteraction: CarOffer for key 'lada' not found"));
    EXPECT_TRUE(car->ActiveSelf());
    EXPECT_EQ(car->GetTransform().Position(), before);
    EXPECT_EQ(Lift(1)->order, nullptr);
}

TEST_F(LiftZone, AsecondPressWhileTheFirstIsUnderWayIsDropped) {
    engine::GameObject* car = MakeCar("bmw", "zone-car");
    Pick(car);
    zoneRepair->OnRepairPressed();
    // No frame runs between the two presses, so the second meets the first repair still under way.
    // One rise and one started order show that it did nothing.
    zoneRepair->OnRepairPressed();
    W().RunFrames(3);
    EXPECT_EQ(Lift(1)->ups, 1);
    EXPECT_EQ(orders->started.size(), 1u);
}

// The gaze display, and the key E pressing the button the look offers.
class LiftGaze : public LiftZone {
protected:
    // The display's object stays inactive while its references are filled in and is switched on
    // last, so it starts with all of them in place.
    void SetUp() override {
        LiftZone::SetUp();
        gazeRepair = NewButton("Board Repair");
        gazeTuning = NewButton("Board Tuning");
        gazeRepair->onClick.AddListener([this] { ++repairClicks; });
        gazeTuning->onClick.AddListener([this] { ++tuningClicks; });
        lockPanel = Object("Lock Panel");
        lockPanel->SetActive(false);
        lockText = Object("Lock Text")->AddComponent<engine::Text>();
        engine::GameObject* hud = Object("Gaze");
        hud->SetActive(false);
        gaze = hud->AddComponent<ElevatorGazeDetector>();
        gaze->elevatorManager = &liftSet->GetGameObject();
        gaze->cam = camera->GetComponent<engine::Camera>();
        gaze->_repairButton = gazeRepair;
        gaze->_tuningButton = gazeTuning;
        gaze->LockPanel = lockPanel;
        gaze->LockText = lockText;
        // Together with the lift's unlock level, the two texts form the lock sign: "Opens after",
        // 5 and "level" give "Opens after: 5 level".
        gaze->OpensAfter = TranslatableString(std::vector<TranslatableString::TranslationEntry>{{"en", "Opens after"}});
        gaze->Level = TranslatableString(std::vector<TranslatableString::TranslationEntry>{{"en", "level"}});
        gaze->maxDistance = 60.f;
        hud->SetActive(true);
    }

    ElevatorGazeDetector* gaze = nullptr;
    engine::Button *gazeRepair = nullptr, *gazeTuning = nullptr;
    engine::GameObject* lockPanel = nullptr;
    engine::TextGraphic* lockText = nullptr;
    int repairClicks = 0;
    int tuningClicks = 0;
};

// Key E has to press the button that fits the lift looked at, and holding the key must not press
// it again.
TEST_F(LiftGaze, KeyEPressesTheOfferedButtonOncePerPress) {
    struct Case {
        const char* name;
        int looked;
        int repairClicks;
        int tuningClicks;
    };
    Lift(0)->order = std::make_shared<Order>();
    Lift(2)->tuning = true;
    const std::vector<Case> cases = {
        {"a board lift with an order", 0, 1, 0},
        {"the tuning lift with its order", 2, 0, 1},
    };
    engine::ScriptedInput input(W().Input());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected numbers are totals for one case, so both counters start again from 0.
        repairClicks = tuningClicks = 0;
        LookAt(Lift(c.looked)->GetTransform().Position());
        input.Press(engine::Key::E);
        W().RunFrames(5);  // held for several frames
        // The release and its frame end this press. Without them the next case's key would still
        // count as held and not as a new press.
        input.Release(engine::Key::E);
        W().RunFrames(1);
        EXPECT_EQ(repairClicks, c.repairClicks);
        EXPECT_EQ(tuningClicks, c.tuningClicks);
    }
}

TEST_F(LiftGaze, ALockedLiftShowsTheLevelThatOpensIt) {
    // Locks the lift and gives it level 5, the number the sign has to show.
    Lift(3)->active = false;
    Lift(3)->unlockLevel = 5;
    LookAt(Lift(3)->GetTransform().Position());
    EXPECT_TRUE(lockPanel->ActiveSelf());
    EXPECT_EQ(lockText->GetText(), "Opens after: 5 level");
    EXPECT_FALSE(gazeRepair->GetGameObject().ActiveSelf());
    // The small z offset keeps the look from being exactly vertical, where a look-at rotation with
    // a vertical up axis is undefined.
    LookAt(camera->GetTransform().Position() + glm::vec3(0, 100, 0.1f));  // up at the sky
    EXPECT_FALSE(lockPanel->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
