/*
 * Plays whole lift visits through the station's buttons and checks what each one does to the car,
 * the panel, the scene controller and the stored fitting. A visit has a fixed order: make a car,
 * pick it, call OpenActionPanel, let Flight() carry it to the panel, then click Repair, Tuning or
 * Return. Each click is followed by more frames, because the station's work runs in coroutines.
 * Damage set on the owned car must be in place before the first frames run, since the parts take
 * their state from it when the car's scene starts.
 */
#include "orders/station/car_lift_interaction.hpp"

#include <gtest/gtest.h>

#include "cars/parts/detail_view.hpp"
#include "engine/base/log.hpp"
#include "orders/station/station_test_fixture.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game::testing {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own. Every test
// still gets a freshly built StationTest.
class LiftStation : public StationTest {};

// Each row breaks one condition for a visit, and all rows then share the same checks: no current
// car, no panel, the player's camera still on, the car unmoved and no fitting stored under its id.
TEST_F(LiftStation, AVisitIsRefusedBeforeAnythingChangesWhenItCannotBeServed) {
    struct Case {
        const char* name;
        const char* key;
        bool pick;
        bool driveOffAfterPick;
        const char* logged;  // an error that names the reason; empty: nothing logged
    };
    const std::vector<Case> cases = {
        {"no car picked", "bmw", false, false, ""},
        {"no offer for the car's model", "lada", true, false, "CarOffer for key 'lada' not found"},
        {"the picked car drove off", "bmw", true, true, ""},
    };
    // Keeps the ids apart, so a fitting stored under one car's id cannot show up in another row.
    // The rows use refused-0, refused-1 and refused-2; n is 3 by the time the second car of the
    // last row is named, giving stays-3.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* car = MakeCar(c.key, "refused-" + std::to_string(n++));
        ASSERT_NE(car, nullptr);
        if (c.pick) Pick(car);
        else W().RunFrames(3);
        if (c.driveOffAfterPick) {
            // Far enough along z to leave the zone. The frames that follow let physics report the
            // exit before the second car arrives.
            car->GetTransform().SetPosition({0, 0.5f, 60});
            W().RunFrames(3);
            MakeCar("bmw", "stays-" + std::to_string(n));  // another car keeps the zone occupied
            W().RunFrames(3);
            // With the zone still occupied, the refusal has to come from the picked car having
            // left, not from an empty zone.
            ASSERT_TRUE(detector->CarInside());
        }
        // Read after the drive-off, so it is the place where the car stands when the visit is
        // asked for.
        const glm::vec3 before = car->GetTransform().Position();
        engine::LogCapture log;
        station->OpenActionPanel();
        // Runs the full flight time even though a refusal is expected, so a visit that did start
        // would have time to show itself in the checks below.
        Flight();
        auto* owned = car->GetComponent<OwnedCarComponent>();
        EXPECT_EQ(station->CurrentCar(), nullptr);
        EXPECT_FALSE(owned->onRepairStation);
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_TRUE(camera->ActiveSelf()) << "the player's view stays";
        EXPECT_EQ(car->GetTransform().Position(), before);
        EXPECT_TRUE(TuningCarStorage::LoadDetails_OwnedCar(car->GetComponent<UniqueID>()->id).empty());
        // An empty text ends at its first character and takes the else branch, which allows no
        // error at all; warnings do not count there.
        if (*c.logged) EXPECT_TRUE(log.ContainsError(c.logged));
        else EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        // Clears the zone for the next row. The second car of the drive-off row is not destroyed
        // here, so that row has to stay last.
        W().Destroy(car);
        W().RunFrames(3);
    }
}

TEST_F(LiftStation, EnteringRecordsTheArrivalPoseAndScaleAndStoresTheFitting) {
    engine::GameObject* car = MakeCar("bmw", "car-1");
    // Position, scale and heading all differ from their defaults, so a pose that was never
    // recorded cannot pass by chance.
    car->GetTransform().SetPosition({1, 0.5f, 2});
    car->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
    const glm::quat heading = glm::angleAxis(0.7f, glm::vec3(0, 1, 0));
    car->GetTransform().SetRotation(heading);
    // The car's state comes from its breakdowns and fitting when its scene starts.
    car->GetComponent<OwnedCarComponent>()->Breakdowns = {{"door_l", EBreak::None, true}};
    Pick(car);

    station->OpenActionPanel();
    Flight();

    auto* owned = car->GetComponent<OwnedCarComponent>();
    EXPECT_TRUE(owned->onRepairStation);
    EXPECT_EQ(owned->saveSpawnPosition, glm::vec3(1, 0.5f, 2));
    EXPECT_EQ(owned->saveSpawnScale, glm::vec3(1.5f));
    // Compares by the angle left between the two rotations, which tolerates rounding: equal
    // headings leave about 0.
    EXPECT_NEAR(glm::angle(owned->saveSpawnRotation * glm::inverse(heading)), 0.f, 1e-4f);
    EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->IsKinematic()) << "frozen on the station";
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_FALSE(playerUI->ActiveSelf());
    EXPECT_TRUE(player->isAnimstation);
    const auto fitting = TuningCarStorage::LoadDetails_OwnedCar("car-1");
    // The fitting has three entries though only one breakdown was set, so whole parts are stored
    // too. The assert also guards the index 1 read below.
    ASSERT_EQ(fitting.size(), 3u);
    EXPECT_FALSE(fitting[1].IsSet) << "the removed door is stored as not fitted";
}

// Follows one car through Repair, back to the panel, Repair again and Return, so state left over
// from one step would show in the next.
TEST_F(LiftStation, RepairBuildsTheCarsOwnOrderAndReturnLetsGoOfTheCar) {
    engine::GameObject* car = MakeCar("bmw", "car-1");
    car->GetComponent<OwnedCarComponent>()->Breakdowns = {{"hood", EBreak::Repair, false}, {"trunk", EBreak::None, true}};
    Pick(car);
    station->OpenActionPanel();
    Flight();

    repairBtn->onClick.Invoke();
    W().RunFrames(3);

    auto* controller = AdaptiveSceneController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->CurrentAdaptiveSceneName(), "Repair");
    ASSERT_TRUE(controller->DataOnMainScene().has_value());
    const auto order = controller->DataOnMainScene()->order;
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Car, "bmw");
    EXPECT_EQ(order->Shop, "ShopCar_bmw");
    EXPECT_EQ(order->Level, 2);
    // Vector equality also fixes the order, hood before trunk, and fails if a whole part slips
    // into the list.
    const std::vector<Detail> expected = {{"hood", EBreak::Repair, false}, {"trunk", EBreak::None, true}};
    EXPECT_EQ(order->Breakdowns, expected) << "the snapshot of what the parts show";
    EXPECT_EQ(manager->CarId, "car-1");
    ASSERT_TRUE(manager->GetInitialBreakdowns().has_value());
    EXPECT_EQ(*manager->GetInitialBreakdowns(), expected);
    EXPECT_TRUE(Lift(kStationLift)->up);
    EXPECT_EQ(orders->started, std::vector<int>{kStationLift});
    EXPECT_EQ(station->CurrentTask(), CarLiftInteraction::LiftTask::Repair);
    EXPECT_FALSE(panel->ActiveSelf()) << "the panel is not left over the repair scene";

    // Back at the panel; a second Repair does not raise the lift again.
    controller->CloseAdaptiveScene(false);
    W().RunFrames(3);
    EXPECT_TRUE(panel->ActiveSelf()) << "the close brings the panel back";
    repairBtn->onClick.Invoke();
    W().RunFrames(3);
    // The up flag could not tell one raise from two; this counter can.
    EXPECT_EQ(Lift(kStationLift)->ups, 1);
    controller->CloseAdaptiveScene(false);
    W().RunFrames(3);

    returnBtn->onClick.Invoke();
    Flight();
    EXPECT_FALSE(station->IsBusy());
    EXPECT_FALSE(Lift(kStationLift)->up);
    // Exact equality: the roll-out has to finish on the exit point itself, not merely close to it.
    EXPECT_EQ(car->GetTransform().Position(), exit->Position());
    // A parent left in place would keep the car moving with whatever it was attached to.
    EXPECT_EQ(car->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(car->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(car->GetComponent<Torqa_CarController>()->canControl);
    EXPECT_FALSE(car->GetComponent<OwnedCarComponent>()->onRepairStation);
    EXPECT_FALSE(player->isAnimstation);
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(playerUI->ActiveSelf());
    EXPECT_FALSE(panel->ActiveSelf());
    // The flight camera is a copy made for the visit, so it has to be gone once the visit ends.
    EXPECT_EQ(W().Find("Flight Camera(Clone)"), nullptr);
    // Released: a later board order's scene is none of this car's business.
    EXPECT_EQ(manager->_carComponent.Get(), nullptr);
    EXPECT_TRUE(manager->CarId.empty());
    EXPECT_FALSE(manager->GetInitialBreakdowns().has_value());
    EXPECT_EQ(station->CurrentCar(), nullptr);
}

TEST_F(LiftStation, TheInteractionButtonShowsWhileThePickedCarStandsInTheZone) {
    EXPECT_FALSE(interactBtn->GetGameObject().ActiveSelf());
    engine::GameObject* car = MakeCar("bmw", "car-9");
    Pick(car);
    EXPECT_TRUE(interactBtn->GetGameObject().ActiveSelf());
    car->GetTransform().SetPosition({0, 0.5f, 60});
    // The button hides on the zone's exit event, which needs physics frames after the move.
    W().RunFrames(3);
    EXPECT_FALSE(interactBtn->GetGameObject().ActiveSelf());
}

TEST_F(LiftStation, WithoutAnEntryPointTheCarRidesOnTheLiftsPlatform) {
    station->entryPoint = nullptr;
    engine::Transform* spot = &Object("Car Spot", &Lift(kStationLift)->GetTransform())->GetTransform();
    // Away from the origin, so the position check cannot pass on a default value.
    spot->SetPosition({-2, 0.3f, 9});
    Lift(kStationLift)->place = spot;
    engine::GameObject* car = MakeCar("bmw", "car-8");
    Pick(car);
    station->OpenActionPanel();
    Flight();
    EXPECT_EQ(car->GetTransform().Position(), spot->Position()) << "frozen on the lift's spot";
    repairBtn->onClick.Invoke();
    W().RunFrames(3);
    EXPECT_EQ(car->GetTransform().Parent(), spot);
    // A zero local position means the car sits exactly on the spot and follows it as the lift
    // moves.
    EXPECT_EQ(car->GetTransform().LocalPosition(), glm::vec3(0));
}

TEST_F(LiftStation, TuningOpensTheTuningSceneWithTheCarsCurrentDamage) {
    engine::GameObject* car = MakeCar("bmw", "car-7");
    car->GetComponent<OwnedCarComponent>()->Breakdowns = {{"hood", EBreak::Replacement, false}};
    Pick(car);
    station->OpenActionPanel();
    Flight();
    EXPECT_TRUE(notification->ActiveSelf()) << "the car has a part to replace";

    tuningBtn->onClick.Invoke();
    W().RunFrames(3);
    auto* controller = AdaptiveSceneController::Instance();
    EXPECT_EQ(controller->CurrentAdaptiveSceneName(), "TuningScene");
    ASSERT_TRUE(controller->TuningOnMainScene().has_value());
    const auto& data = *controller->TuningOnMainScene();
    EXPECT_TRUE(data.isTuning);
    EXPECT_EQ(data.car, "bmw");
    ASSERT_NE(data.tuningOrderData, nullptr);
    EXPECT_EQ(data.tuningOrderData->CarName, "bmw");
    EXPECT_EQ(data.tuningOrderData->LevelOrder, 2);
    EXPECT_TRUE(manager->IsTuning);
    EXPECT_EQ(manager->CarId, "car-7");
    EXPECT_EQ(station->CurrentTask(), CarLiftInteraction::LiftTask::Tuning);
}

TEST_F(LiftStation, WithoutTheFlightSetUpThePanelOpensAtOnceAndTheCarStaysWhereItIs) {
    // The missing prefab alone is enough to rule out the flight; the rest of the set-up stays.
    station->cutsceneCameraPrefab = nullptr;
    engine::GameObject* car = MakeCar("bmw", "car-2");
    Pick(car);
    const glm::vec3 before = car->GetTransform().Position();
    engine::LogCapture log;
    station->OpenActionPanel();
    // No frames run between the call and these checks, so the panel has to open inside
    // OpenActionPanel itself.
    EXPECT_TRUE(log.ContainsWarning("cutscene"));
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(car->GetTransform().Position(), before);
    EXPECT_FALSE(car->GetComponent<engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(car->GetComponent<OwnedCarComponent>()->onRepairStation) << "its pose is kept for the save";
}

TEST_F(LiftStation, SnapshotListsMissingAndBrokenPartsOnly) {
    engine::GameObject* car = MakeCar("bmw", "car-3", {{"hood", 2}, {"door_l", 2}, {"trunk", -1}, {"roof", -1}});
    auto* selector = car->GetComponent<CarSelector>();
    // States are set on the parts directly, because the snapshot reads what the parts show and not
    // the owned car's breakdown list.
    selector->FindDetail("hood")->GetDetailData().BreakType = EBreak::Replacement;
    selector->FindDetail("door_l")->GetDetailData().missing = true;
    // An inactive part counts as missing even though its missing flag is not set here. The roof is
    // left alone and must not appear in the result.
    selector->FindDetail("trunk")->GetGameObject().SetActive(false);
    const std::vector<Detail> expected = {
        {"hood", EBreak::Replacement, false}, {"door_l", EBreak::None, true}, {"trunk", EBreak::None, true}};
    EXPECT_EQ(CarLiftInteraction::SnapshotBreakdownsFromVisual(car), expected);
    EXPECT_TRUE(CarLiftInteraction::SnapshotBreakdownsFromVisual(nullptr).empty());
}

}  // namespace
}  // namespace game::testing
