/*
 * Runs the zone detector inside a simulated world and checks which cars it admits, how its markers
 * follow the look, and how it is switched off and on. Where cars or the look change, a test makes
 * the change, runs some frames so that the detector can react, and then reads its state or counts
 * its events.
 */
#include "orders/station/elevator_car_detector.hpp"

#include <gtest/gtest.h>

#include "engine/input/scripted_input.hpp"
#include "orders/station/station_test_fixture.hpp"

namespace game::testing {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class CarZone : public StationTest {};

TEST_F(CarZone, ACarOnTheTowTruckBedIsAdmittedOnceItIsSetDown) {
    engine::GameObject* car = MakeCar("bmw", "carried");
    car->GetComponent<Torqa_CarController>()->OnForkLift = true;
    W().RunFrames(3);
    EXPECT_FALSE(detector->CarInside());
    int entered = 0;
    // Subscribed while the car is still refused, so the count starts at 0 and takes in the
    // admission that follows.
    auto sub = detector->CarEntered.Subscribe([&](engine::GameObject* go) {
        EXPECT_EQ(go, car);
        ++entered;
    });
    car->GetComponent<Torqa_CarController>()->OnForkLift = false;
    hw->RunFrames(15);  // 0.25 s at 60 frames a second: one rescan at most 0.2 s later
    EXPECT_TRUE(detector->IsInZone(car));
    EXPECT_EQ(entered, 1);
    // Thirty frames are half a second, enough for two more rescans at 0.2 s, and neither may raise
    // the event again.
    hw->RunFrames(30);
    EXPECT_EQ(entered, 1) << "admitted once";
}

TEST_F(CarZone, ACarWithoutAControllerIsNeverAdmitted) {
    MakeCar("bmw", "no-controller", {{"hood", -1}}, false);
    // Twenty frames last about 0.33 s, longer than one rescan interval, so the rescan has had its
    // chance to admit the car too.
    W().RunFrames(20);
    EXPECT_FALSE(detector->CarInside());
}

TEST_F(CarZone, MarkersFollowTheCarsAndTheLook) {
    // Looks almost straight up, away from the cars. The 0.1 in z keeps the direction off the exact
    // vertical, where a look-at has no defined sideways axis.
    camera->GetTransform().LookAt(camera->GetTransform().Position() + glm::vec3(0, 100, 0.1f));
    EXPECT_TRUE(blue->ActiveSelf()) << "empty zone";
    engine::GameObject* a = MakeCar("bmw", "a");
    engine::GameObject* b = MakeCar("bmw", "b");
    b->GetTransform().SetPosition({2, 0.5f, 2});
    W().RunFrames(3);
    ASSERT_TRUE(detector->IsInZone(a) && detector->IsInZone(b));
    EXPECT_TRUE(blue->ActiveSelf()) << "stays on until the player first looks at a car";

    camera->GetTransform().LookAt(a->GetTransform().Position());
    W().RunFrames(1);
    EXPECT_TRUE(green->ActiveSelf());
    EXPECT_TRUE(selectBtn->GetGameObject().ActiveSelf());
    EXPECT_FALSE(blue->ActiveSelf());

    // The select key picks the looked-at car.
    engine::ScriptedInput input(W().Input());
    input.Tap(engine::Key::E);
    W().RunFrames(2);
    EXPECT_EQ(detector->LastCar(), a);

    b->GetTransform().SetPosition({0, 0.5f, 80});
    W().RunFrames(3);
    EXPECT_FALSE(detector->IsInZone(b));
    EXPECT_TRUE(green->ActiveSelf()) << "one car left, the other is still looked at";
    a->GetTransform().SetPosition({0, 0.5f, -80});
    W().RunFrames(3);
    EXPECT_FALSE(detector->CarInside());
    EXPECT_TRUE(blue->ActiveSelf());
    EXPECT_FALSE(green->ActiveSelf());
    EXPECT_FALSE(selectBtn->GetGameObject().ActiveSelf());
    // The last pick outlives the car's stay in the zone, which is why the repair controller also
    // asks IsInZone before it uses LastCar.
    EXPECT_EQ(detector->LastCar(), a) << "the pick is kept";
}

TEST_F(CarZone, OffAndOnSwitchTheTriggerAndTheMarkers) {
    detector->OffDetector();
    EXPECT_FALSE(blue->ActiveSelf());
    EXPECT_FALSE(detector->GetGameObject().GetComponent<engine::BoxCollider>()->Enabled());
    detector->OnDetector();
    EXPECT_TRUE(blue->ActiveSelf());
    EXPECT_TRUE(detector->GetGameObject().GetComponent<engine::BoxCollider>()->Enabled());
}

}  // namespace
}  // namespace game::testing
