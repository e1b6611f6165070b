/*
 * Tests that wheel physics follows the wheel parts of the same car. The fixture builds cars with
 * identical part ids, and the tests toggle parts on the model, then read the enabled state of the
 * physics wheels. They cover live part news, catching up on enable, the lookup's rules and wheel
 * indices out of range.
 */
#include "driving/vehicle/torqa_wheel_detail_sync.hpp"

#include <gtest/gtest.h>

#include "cars/cars_test_fixture.hpp"
#include "driving/vehicle/test_car.hpp"
#include "driving/vehicle/torqa_wheel_utils.hpp"

namespace game {
namespace {

using Side = TorqaWheelDetailSync::Side;

class WheelSync : public testing::CarsTest {
protected:
    WheelSync() : CarsTest(false) {}

    struct Car {
        Torqa_CarController* controller = nullptr;
        CarSelector* model = nullptr;
        TorqaWheelDetailSync* sync = nullptr;
    };

    // A drivable car with a car model of two wheel parts below it; the front left part
    // turns the front left wheel, the rear right part the rear right one.
    Car Make(const std::string& name, glm::vec3 at) {
        Car c;
        c.controller = testing::MakeCar(W(), at, glm::quat(1, 0, 0, 0), name);
        c.model = SpawnParts("model_" + name, {{"wheel_fl"}, {"wheel_rr"}, {"hood"}});
        c.model->GetTransform().SetParent(&c.controller->GetTransform(), false);
        engine::GameObject& root = c.controller->GetGameObject();
        // The object stays inactive while the sync is added and bound, because OnEnable builds the
        // lookup from the bindings; activated earlier, it would find none.
        root.SetActive(false);
        c.sync = root.AddComponent<TorqaWheelDetailSync>();
        // The empty id checks that such a binding is skipped; the hood has no binding at all.
        c.sync->bindings = {{"wheel_fl", 0, Side::Left}, {"wheel_rr", 1, Side::Right}, {"", 1, Side::Left}};
        root.SetActive(true);
        return c;
    }

    // Reads the physics wheel itself rather than the sync's own data, so the whole path from part
    // to collider is tested.
    static bool WheelOn(const Car& c, int axle, bool left) {
        const Torqa_Axle& a = c.controller->GetGameObject().GetComponent<Torqa_Axles>()->Axles[axle];
        return (left ? a.leftWheelCollider : a.rightWheelCollider)->WheelCollider()->Enabled();
    }
};

TEST_F(WheelSync, RemovingAWheelPartSwitchesOffThatWheelOnItsOwnCarOnly) {
    Car a = Make("A", {0, 0.6f, 0});
    Car b = Make("B", {10, 0.6f, 0});
    ASSERT_EQ(a.sync->carSelector.Get(), a.model) << "the model below the car is found";
    ASSERT_EQ(a.sync->car.Get(), a.controller);

    a.model->ToggleDetailById("wheel_fl", false);
    EXPECT_FALSE(WheelOn(a, 0, true));
    EXPECT_TRUE(WheelOn(b, 0, true)) << "the other car of the same part ids keeps its wheel";
    EXPECT_TRUE(WheelOn(a, 0, false));
    EXPECT_TRUE(WheelOn(a, 1, false));

    // The same check the other way round, with the second car losing a wheel on the other axle and
    // side.
    b.model->ToggleDetailById("wheel_rr", false);
    EXPECT_FALSE(WheelOn(b, 1, false));
    EXPECT_TRUE(WheelOn(a, 1, false));

    a.model->ToggleDetailById("wheel_fl", true);
    EXPECT_TRUE(WheelOn(a, 0, true));
    a.model->ToggleDetailById("hood", false);  // unbound: no wheel changes
    // With the front left part refitted, all four wheels of the first car must be on again.
    for (int axle : {0, 1})
        for (bool left : {true, false}) EXPECT_TRUE(WheelOn(a, axle, left)) << axle << left;
}

TEST_F(WheelSync, EnablingTheSyncTakesEachBoundWheelFromItsPartAsShown) {
    Car a = Make("A", {0, 0.6f, 0});
    a.sync->SetEnabled(false);
    a.model->ToggleDetailById("wheel_rr", false);  // while not listening
    // OnDisable removed the listener, so the wheel still has its old state although its part is
    // off.
    EXPECT_TRUE(WheelOn(a, 1, false));
    a.sync->SetEnabled(true);
    // OnEnable reads the parts' current state, which catches up on the change missed while
    // disabled.
    EXPECT_FALSE(WheelOn(a, 1, false));
    EXPECT_TRUE(WheelOn(a, 0, true));
}

TEST_F(WheelSync, ALaterBindingOfAnIdWinsAndEmptyIdsAreLeftOut) {
    Car a = Make("A", {0, 0.6f, 0});
    a.sync->bindings = {{"wheel_fl", 0, Side::Left}, {"", 0, Side::Right}, {"wheel_fl", 1, Side::Left}};
    // The bindings changed after OnEnable, so the lookup has to be rebuilt by hand.
    a.sync->BuildLookup();
    ASSERT_EQ(a.sync->Lookup().size(), 1u);
    // Of three bindings one entry remains: the empty id is dropped and axle 1 replaces axle 0.
    EXPECT_EQ(a.sync->Lookup().at("wheel_fl").axleIndex, 1);
}

TEST_F(WheelSync, ABindingToAWheelThatDoesNotExistDoesNothing) {
    Car a = Make("A", {0, 0.6f, 0});
    // The car has axles 0 and 1, so these try one below the range, the first past it and one far
    // beyond.
    for (int axle : {-1, 2, 99}) TorqaWheelUtils::SetWheelActive(a.controller, axle, true, false);
    TorqaWheelUtils::SetWheelActive(nullptr, 0, true, false);
    for (int axle : {0, 1})
        for (bool left : {true, false}) EXPECT_TRUE(WheelOn(a, axle, left));
}

}  // namespace
}  // namespace game
