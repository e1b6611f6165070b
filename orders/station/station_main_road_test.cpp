// An owned car through the lift station in the shipped garage, headless: placed
// in the lift zone, picked, sent to Repair, repaired in the repair scene and
// returned; then the game quits and starts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/player/first_person_player.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/reflect/json.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/button.hpp"
#include "frame/game_components.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "orders/lifts/elevator.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"
#include "orders/station/car_lift_interaction.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/elevator_repair_controller.hpp"
#include "orders/station/tuning_manager.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

// Sixty frames to the second: Advance(0.5, kFrame) covers about 30 frames and Advance(2.0, kFrame)
// about 120.
constexpr double kFrame = 1.0 / 60.0;
// The car is found by this id and its fitting is stored under it, so the id has to be the same
// before and after the restart.
constexpr const char* kBmwId = "5b1e0c2a-8f43-4d7e-9a61-0c3f7e2b1a01";

// Runs frames until the condition holds or the given game time is used up. It asks before each
// frame, so a condition already true costs none, and once more after the last frame. A limit of 8
// seconds means about 480 frames.
bool Until(engine::World& world, const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        if (done()) return true;
        world.Frame(kFrame);
    }
    return done();
}

/// The shipped garage with the lift set and the station in it.
std::string GarageWithStation(engine::World& world) {
    // An unreadable garage file gives an empty string, and the scene built from it then fails to
    // load in Start.
    const std::optional<std::string> text = world.GetContent().ReadText("scenes/garage.json");
    if (!text) return {};
    engine::Json scene = engine::Json::parse(*text);
    // Objects that name no template are read as having an empty one, so they match neither name.
    auto has = [&](const char* name) {
        return std::any_of(scene["objects"].begin(), scene["objects"].end(),
                           [&](const engine::Json& o) { return o.value("template", "") == name; });
    };
    // Each template is added only when the scene does not use it yet. A second lift set or station
    // would leave it open which one FindObjectOfType returns.
    if (!has("garage_lifts")) scene["objects"].push_back({{"id", 9001}, {"template", "garage_lifts"}});
    if (!has("garage_station")) scene["objects"].push_back({{"id", 9002}, {"template", "garage_station"}});
    return scene.dump();
}

// Takes the first object that has both the id and an OwnedCarComponent. The walk goes on to the
// end, but later matches are ignored; null means there is no such car.
engine::GameObject* CarById(engine::World& world, const std::string& id) {
    engine::GameObject* found = nullptr;
    world.ForEachObject([&](engine::GameObject& go) {
        auto* uid = go.GetComponent<UniqueID>();
        if (!found && uid && uid->id == id && go.GetComponent<OwnedCarComponent>()) found = &go;
    });
    return found;
}

// The result points into the vector passed in, so it is valid only while that vector lives. The
// callers keep the fitting in a local variable for this reason.
const TuningCarStorage::DetailsData* Record(const std::vector<TuningCarStorage::DetailsData>& fitting,
                                            const std::string& part) {
    for (const auto& r : fitting)
        if (r.DetailBreak.Detail == part) return &r;
    return nullptr;
}

// The members are public because the visit check shared by two tests is a free function that takes
// the fixture.
class StationMainRoad : public ::testing::Test {
public:
    StationMainRoad() : hw({.realContent = true}) {
        // The component types have to be registered before a scene loads, or the scene's
        // components could not be created by name.
        engine::RegisterEngineComponents();
        RegisterGameComponents();
    }

    // Used for the first start and again after a restart. Pointers from an earlier world must not
    // be kept across it.
    engine::World& Start() {
        engine::World& world = hw.GetWorld();
        // Both marks are set before the scene loads, so its objects already find the tutorial
        // finished when they start. The visit check relies on the tutorial panel being closed.
        world.Prefs().SetInt(QuestManager::kTutorialCompleteKey, 1);
        world.Prefs().SetInt("Tutorial_Complete", 1);
        world.Input().SetScreenSize({1280, 720});
        // The scene is added once per test; a second Start, after Restart, loads the one already
        // there.
        if (!added) hw.AddScene("StationGarage", GarageWithStation(world));
        added = true;
        EXPECT_TRUE(world.LoadScene("StationGarage"));
        world.Advance(0.5, kFrame);
        return world;
    }

    /// The car, damaged, placed in the lift zone and picked there by the player's look.
    void PlaceAndPick(engine::World& world, engine::GameObject* car, ElevatorCarDetector* detector) {
        auto* owned = car->GetComponent<OwnedCarComponent>();
        // The car comes in damaged: a hood to repair and a missing trunk lid.
        owned->Breakdowns = {{"hood", EBreak::Repair, false}, {"trunk", EBreak::None, true}};
        // Runs after the damage list is written, so the car is loaded with the new list.
        owned->LoadDetails();
        const glm::vec3 zone = detector->GetTransform().Position() + glm::vec3(0, 0.1f, 0);
        // Body and transform are both moved. With only one of them moved, the two would disagree
        // and the physics step could put the car back.
        car->GetComponent<engine::Rigidbody>()->SetPosition(zone);
        car->GetTransform().SetPosition(zone);
        // The zone takes the car in while frames run, so this waits for up to a second. A failed
        // ASSERT leaves only this helper; callers have to check for it themselves.
        ASSERT_TRUE(Until(world, [&] { return detector->IsInZone(car); }, 1.0)) << "admitted to the zone";
        engine::GameObject* eye = world.CreateObject("Test Eye");
        eye->AddComponent<engine::Camera>();
        // The detector gets a camera of its own, 3.2 behind the zone and 0.8 above it, so the pick
        // does not depend on where the player stands.
        detector->playerCamera = eye->GetComponent<engine::Camera>();
        eye->GetTransform().SetPosition(zone + glm::vec3(0, 0.8f, -3.2f));
        eye->GetTransform().LookAt(zone + glm::vec3(0, 0.5f, 0));
        // Select acts on the car being looked at, so the look has to have found this car before
        // the click.
        ASSERT_TRUE(Until(world, [&] { return detector->LookedCar() == owned; }, 0.5));
        detector->selectButton.Get()->onClick.Invoke();
        ASSERT_EQ(detector->LastCar(), car);
    }

    engine::testing::HeadlessWorld hw;
    bool added = false;
};

// Follows one car from the pick through two repairs, Return and getting in, then restarts the game
// and checks that all of it was kept.
TEST_F(StationMainRoad, RepairedOnTheStationTheCarKeepsItsFittingPriceAndDriverAcrossARestart) {
    // Declared outside the block because it is compared after the restart, when the first world
    // and its objects are gone.
    glm::vec3 exitAt{0.f};
    int questCoins = 0;
    {
        engine::World& world = Start();
        engine::LogCapture log;
        auto* station = world.FindObjectOfType<CarLiftInteraction>();
        auto* detector = world.FindObjectOfType<ElevatorCarDetector>();
        TuningManager* manager = TuningManager::Instance();
        engine::GameObject* car = CarById(world, kBmwId);
        ASSERT_TRUE(station && detector && manager && car);
        auto* owned = car->GetComponent<OwnedCarComponent>();
        auto* coins = world.FindObjectOfType<Coins>();
        ASSERT_NE(coins, nullptr);
        // The balance at the start; only the difference from it counts, whatever the garage begins
        // with.
        const int money = coins->Coin();

        PlaceAndPick(world, car, detector);
        // A failed ASSERT in the helper returns from the helper alone, so the test has to stop
        // itself here.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(station->interactButton.Get()->GetGameObject().ActiveSelf()) << "the pick offers the station";

        station->interactButton.Get()->onClick.Invoke();
        world.Advance(2.0, kFrame);
        ASSERT_TRUE(manager->liftActionPanel.Get()->ActiveSelf());
        EXPECT_TRUE(manager->RepairNotification.Get()->ActiveSelf()) << "the hood needs a repair";

        manager->repairButton.Get()->onClick.Invoke();
        auto* controller = AdaptiveSceneController::Instance();
        // The scene loads over many frames. Its LoadCarOrder is the sign that it is there, and the
        // half second after that lets the parts appear.
        ASSERT_TRUE(Until(world, [&] { return LoadCarOrder::instance().Get() != nullptr; }, 8.0)) << "the repair scene";
        world.Advance(0.5, kFrame);
        // With no parts the loop below would change nothing, and the checks after it would say
        // little about a repair.
        ASSERT_FALSE(LoadCarOrder::Details().empty());
        EXPECT_FALSE(LoadCarOrder::IsDone()) << "the scene's car carries the station's damage";

        // The repair, scripted: every part repaired and fitted.
        for (const auto& h : LoadCarOrder::Details()) {
            DetailView* part = h.Get();
            ASSERT_NE(part, nullptr);
            // A part counts as sound and fitted only when its object is active, it is set, it has
            // no break and its data does not call it missing, so all four are written.
            part->GetGameObject().SetActive(true);
            part->IsSet = true;
            part->GetDetailData().BreakType = EBreak::None;
            part->GetDetailData().missing = false;
        }
        ASSERT_TRUE(LoadCarOrder::IsDone());
        controller->CloseAdaptiveScene(true);
        world.Advance(0.5, kFrame);

        // Read back from storage by the car's id and not from the car's own parts, which shows
        // that the fitting was saved.
        const auto fitting = TuningCarStorage::LoadDetails_OwnedCar(kBmwId);
        ASSERT_NE(Record(fitting, "hood"), nullptr);
        EXPECT_EQ(Record(fitting, "hood")->DetailBreak.BreakType, EBreak::None);
        // The trunk lid was missing when the car came in, so a fitted record can only come from
        // the repair.
        ASSERT_NE(Record(fitting, "trunk"), nullptr);
        EXPECT_TRUE(Record(fitting, "trunk")->IsSet);
        EXPECT_TRUE(owned->Breakdowns.empty());
        EXPECT_EQ(owned->finalPrice, owned->basePrice + 2 * owned->penaltyPerBroken) << "repriced as sound";
        EXPECT_FALSE(manager->RepairNotification.Get()->ActiveSelf());
        questCoins = coins->Coin() - money;
        EXPECT_GT(questCoins, 0) << "the first repair quest was paid";

        // A second Repair of the now sound car, closed done: nothing more to report.
        const int afterFirst = coins->Coin();
        // Both numbers are needed: a finished quest would move the index, while mere progress
        // would move only the count.
        const int questIndex = QuestManager::Instance()->CurrentQuestIndex();
        const int questCount = QuestManager::Instance()->GetActiveQuest()->currentCount;
        manager->repairButton.Get()->onClick.Invoke();
        // Asks for the open controller as well as the scene's order, so the wait ends only once
        // the second visit is really up.
        ASSERT_TRUE(Until(world, [&] { return controller->IsOpen() && LoadCarOrder::instance().Get(); }, 8.0));
        world.Advance(0.5, kFrame);
        // Nothing is repaired this time. The result comes from the scene itself, which has to find
        // the sound car done.
        controller->CloseAdaptiveScene(LoadCarOrder::IsDone());
        world.Advance(0.5, kFrame);
        EXPECT_EQ(QuestManager::Instance()->CurrentQuestIndex(), questIndex);
        EXPECT_EQ(QuestManager::Instance()->GetActiveQuest()->currentCount, questCount) << "reported once";
        EXPECT_EQ(coins->Coin(), afterFirst);

        manager->returnButton.Get()->onClick.Invoke();
        // Both conditions are needed: the station has finished its movement and has also let go of
        // the car.
        ASSERT_TRUE(Until(world, [&] { return !station->IsBusy() && station->CurrentCar() == nullptr; }, 8.0));
        exitAt = station->exitPoint.Get()->Position();
        // Only x and z are compared, since the height depends on how the car settles on its
        // wheels.
        EXPECT_LT(glm::distance(glm::vec2(car->GetTransform().Position().x, car->GetTransform().Position().z),
                                glm::vec2(exitAt.x, exitAt.z)),
                  0.2f);
        EXPECT_TRUE(manager->CarId.empty()) << "let go after Return";

        // The player gets in and quits.
        auto* kit = world.FindObjectOfType<Kobal_EnterExitPlayer>();
        ASSERT_NE(kit, nullptr);
        // Seats the player without walking up to the car, so that the game ends with him at the
        // wheel.
        ASSERT_TRUE(VehicleSeatHooks::Of(world).Seat(kit->GetGameObject(), *car));
        world.Advance(0.2, kFrame);
        ASSERT_NE(kit->inVehicle.Get(), nullptr);
        EXPECT_FALSE(log.ContainsError("CarLiftInteraction")) << "the station met nothing it could not handle";
    }

    // Ends the first world. From here on everything is looked up again, and what still holds has
    // come from saved data.
    hw.Restart();
    engine::World& world = Start();
    world.Advance(1.5, kFrame);  // the world save, then the player's seat
    engine::GameObject* car = CarById(world, kBmwId);
    ASSERT_NE(car, nullptr);
    const glm::vec3 at = car->GetTransform().Position();
    // The limit is a little wider than the 0.2 used before the restart, as the car has been
    // simulated for more frames since.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(exitAt.x, exitAt.z)), 0.3f) << "where it was left";
    EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1));
    auto* selector = car->GetComponentInChildren<CarSelector>(true);
    ASSERT_NE(selector, nullptr);
    // Reads the parts on the new car itself, where the checks before the restart read the stored
    // records.
    DetailView* hood = selector->FindDetail("hood");
    DetailView* trunk = selector->FindDetail("trunk");
    ASSERT_TRUE(hood && trunk);
    EXPECT_EQ(hood->GetDetailData().BreakType, EBreak::None) << "the repaired fitting";
    EXPECT_TRUE(trunk->IsSet);
    EXPECT_TRUE(car->GetComponent<OwnedCarComponent>()->Breakdowns.empty());
    auto* kit = world.FindObjectOfType<Kobal_EnterExitPlayer>(true);  // the walking body is hidden in a car
    ASSERT_NE(kit, nullptr);
    ASSERT_NE(kit->inVehicle.Get(), nullptr);
    EXPECT_EQ(&kit->inVehicle.Get()->GetGameObject(), car) << "the player in his car";
}

/// A whole visit with a repair, closed not done, and Return; `playerInCar`: the player
/// drove onto the station and stayed at the wheel.
void VisitHidesTheGarageAndReturnBringsBackWhatWasThere(StationMainRoad& test, bool playerInCar) {
    // Runs in three stages: it notes what is visible, checks that this stays hidden through the
    // flight, the repair scene and the panel, and then checks that Return restores it. An ASSERT
    // here leaves only this function, so it has to be the last thing a test calls.
    engine::World& world = test.Start();
    engine::LogCapture log;
    // The objects are collected now, while they are active. The visit hides several of them, and a
    // plain FindObjectOfType would then miss them.
    auto* station = world.FindObjectOfType<CarLiftInteraction>();
    auto* detector = world.FindObjectOfType<ElevatorCarDetector>();
    auto* kit = world.FindObjectOfType<Kobal_EnterExitPlayer>();
    auto* walker = world.FindObjectOfType<FirstPersonPlayer>();
    auto* switcher = world.FindObjectOfType<PriorityDisplay>();
    TuningManager* manager = TuningManager::Instance();
    engine::GameObject* car = CarById(world, kBmwId);
    ASSERT_TRUE(station && detector && kit && walker && switcher && manager && car && UIManager::Instance());
    engine::GameObject* body = &walker->GetGameObject();
    engine::GameObject* hud = &UIManager::Instance()->GetGameObject();
    engine::GameObject* windows = &switcher->GetGameObject();
    engine::GameObject* panels = world.Find("Canvas/Interface/Main Panels");
    // Goes through the parent's transform, which also finds a closed child.
    engine::Transform* tutorialAt = panels ? panels->GetTransform().Find("Tutorial Panel") : nullptr;
    engine::GameObject* tutorial = tutorialAt ? &tutorialAt->GetGameObject() : nullptr;  // closed: not found by name
    engine::GameObject* toasts = world.Find("Canvas/Toasts");
    ASSERT_TRUE(tutorial && toasts);
    EXPECT_EQ(manager->MainUI.Get(), hud) << "the garage line sets the station's player objects";
    EXPECT_EQ(manager->PlayerUI.Get(), windows);
    EXPECT_EQ(manager->TutorialPanel.Get(), tutorial);
    EXPECT_EQ(manager->PlayerObject.Get(), body);
    ASSERT_FALSE(tutorial->ActiveSelf()) << "the tutorial is finished";

    if (playerInCar) {
        // The player is seated before the pick, so the visit starts with him at the wheel and his
        // walking body already hidden.
        ASSERT_TRUE(VehicleSeatHooks::Of(world).Seat(*body, *car));
        world.Advance(0.2, kFrame);
        ASSERT_EQ(kit->inVehicle.Get() ? &kit->inVehicle.Get()->GetGameObject() : nullptr, car);
    }
    ASSERT_NO_FATAL_FAILURE(test.PlaceAndPick(world, car, detector));
    // Noted before the visit and compared after Return, but only for the walking player; a seated
    // one is carried along with the car.
    const glm::vec3 stood = body->GetTransform().Position();
    ASSERT_TRUE(hud->ActiveInHierarchy() && windows->ActiveInHierarchy());
    ASSERT_EQ(body->ActiveSelf(), !playerInCar);

    // The two interface objects are asked through the hierarchy, since hiding a parent hides them
    // too. The body is asked for its own flag.
    auto hidden = [&] { return !hud->ActiveInHierarchy() && !windows->ActiveInHierarchy() && !body->ActiveSelf(); };
    station->interactButton.Get()->onClick.Invoke();
    world.Advance(2.0, kFrame);
    ASSERT_TRUE(manager->liftActionPanel.Get()->ActiveInHierarchy());
    EXPECT_TRUE(hidden()) << "the camera flight and the panel show no garage interface and no walking player";
    // A check on the other side: the visit must not hide the whole canvas, or messages to the
    // player would be lost.
    EXPECT_TRUE(toasts->ActiveInHierarchy()) << "toasts still show";

    manager->repairButton.Get()->onClick.Invoke();
    ASSERT_TRUE(Until(world, [&] { return LoadCarOrder::instance().Get() != nullptr; }, 8.0)) << "the repair scene";
    world.Advance(0.5, kFrame);
    EXPECT_TRUE(hidden()) << "nor over the repair scene";
    AdaptiveSceneController::Instance()->CloseAdaptiveScene(false);
    // Back at the station's panel; the close shows nothing even for a frame.
    bool flickered = false;
    // Steps frame by frame for about 30 frames. Checking only at the end would miss an interface
    // that shows briefly between the scene's close and the panel.
    for (double t = 0; t < 0.5; t += kFrame) {
        world.Frame(kFrame);
        flickered = flickered || !hidden();
    }
    EXPECT_FALSE(flickered);
    EXPECT_TRUE(manager->liftActionPanel.Get()->ActiveInHierarchy());

    manager->returnButton.Get()->onClick.Invoke();
    ASSERT_TRUE(Until(world, [&] { return !station->IsBusy() && station->CurrentCar() == nullptr; }, 8.0));
    EXPECT_TRUE(hud->ActiveInHierarchy());
    EXPECT_TRUE(windows->ActiveInHierarchy());
    EXPECT_FALSE(tutorial->ActiveSelf()) << "a finished tutorial's panel stays closed";
    EXPECT_FALSE(manager->liftActionPanel.Get()->ActiveInHierarchy());
    // A seated player's body was hidden before the visit, so Return must not switch it on; that
    // would put a second, walking player beside the car.
    EXPECT_EQ(body->ActiveSelf(), !playerInCar) << "the walking player comes back only where he was";
    if (playerInCar) {
        ASSERT_NE(kit->inVehicle.Get(), nullptr);
        EXPECT_EQ(&kit->inVehicle.Get()->GetGameObject(), car) << "still at the wheel";
        // The seated body hangs under the car, which is why it follows the car to the exit.
        EXPECT_TRUE(body->GetTransform().IsChildOf(&car->GetTransform()));
    } else {
        EXPECT_EQ(kit->inVehicle.Get(), nullptr);
        EXPECT_LT(glm::distance(body->GetTransform().Position(), stood), 0.05f) << "where he stood";
    }
    for (const auto& e : log.Entries()) {
        // The repair scene's loader writes its progress lines "1" and "DetailsCount: n" at error level.
        const bool loaderProgress = e.text == "1" || e.text.starts_with("DetailsCount: ");
        // An entry passes when it is a progress line or below error level. "DetailsCount: 12"
        // passes at error level, while "10" does not, since only the exact text "1" is let
        // through.
        EXPECT_TRUE(loaderProgress || e.level != engine::LogLevel::Error) << e.text;
    }
}

// The player's body is active at the start, so it has to vanish for the visit and come back to the
// same spot.
TEST_F(StationMainRoad, AWalkingPlayerIsHiddenDuringTheVisitAndStandsWhereHeStoodAfterReturn) {
    VisitHidesTheGarageAndReturnBringsBackWhatWasThere(*this, false);
}

// The body is inactive from the start, so what comes back is only the interface; the player has to
// be in the same car still.
TEST_F(StationMainRoad, APlayerAtTheWheelIsLeftInHisCarAfterReturnAndTheHudComesBack) {
    VisitHidesTheGarageAndReturnBringsBackWhatWasThere(*this, true);
}

// The zone's own repair, without the station's panel: the lift stands in for the hidden car, and a
// scene closed not done still keeps the part of the work that was finished.
TEST_F(StationMainRoad, TheLiftZoneRepairsOnTheRepairLiftAndBringsTheCarBackWithWhatWasDone) {
    engine::World& world = Start();
    auto* detector = world.FindObjectOfType<ElevatorCarDetector>();
    auto* zoneRepair = world.FindObjectOfType<ElevatorRepairController>();
    auto* lifts = world.FindObjectOfType<ElevatorManager>();
    engine::GameObject* car = CarById(world, kBmwId);
    ASSERT_TRUE(detector && zoneRepair && lifts && car);
    Elevator* repairLift = lifts->GetRepairElevator();
    ASSERT_NE(repairLift, nullptr);
    repairLift->ActivateElevator();  // unlocked at a level-up in play
    // The lift has to be unlocked before this point, as the zone refuses a repair on a locked one.
    PlaceAndPick(world, car, detector);
    if (HasFatalFailure()) return;

    zoneRepair->OnRepairPressed();
    ASSERT_TRUE(Until(world, [&] { return LoadCarOrder::instance().Get() != nullptr; }, 8.0)) << "the repair scene";
    world.Advance(0.5, kFrame);
    const auto order = LoadCarOrder::GetOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->CarType, CarTypeEnum::BMW) << "the car's own model";
    // The same order object in both places ties the open scene to this lift.
    EXPECT_EQ(repairLift->CurrentOrder(), order);
    EXPECT_FALSE(car->ActiveSelf()) << "the lift shows the car meanwhile";
    DetailView* trunk = LoadCarOrder::FindOnName("trunk").Get();
    DetailView* hood = LoadCarOrder::FindOnName("hood").Get();
    ASSERT_TRUE(trunk && hood);
    EXPECT_FALSE(trunk->IsSet) << "missing in the scene as on the car";

    // Only the hood gets repaired; the scene closes not done.
    hood->GetDetailData().BreakType = EBreak::None;
    // The trunk lid is still off, so the scene cannot be done, and the false passed to the close
    // agrees with its real state.
    ASSERT_FALSE(LoadCarOrder::IsDone());
    AdaptiveSceneController::Instance()->CloseAdaptiveScene(false);
    // The lift goes down and the car comes back over several frames after the close, so the checks
    // wait for the repair to end.
    ASSERT_TRUE(Until(world, [&] { return !zoneRepair->IsRepairing(); }, 8.0));

    EXPECT_TRUE(car->ActiveSelf()) << "back, not left hidden on the lift";
    const glm::vec3 exitAt = zoneRepair->exitPoint.Get()->Position();
    EXPECT_LT(glm::distance(glm::vec2(car->GetTransform().Position().x, car->GetTransform().Position().z),
                            glm::vec2(exitAt.x, exitAt.z)),
              0.2f);
    EXPECT_EQ(repairLift->CurrentOrder(), nullptr) << "the lift is free again";
    EXPECT_FALSE(repairLift->HasCar());
    // The hood now has no break and is fitted, so it drops out of the list. The trunk lid has no
    // break either but is not fitted, which leaves {"trunk", None, true}.
    const std::vector<Detail> left = {{"trunk", EBreak::None, true}};
    EXPECT_EQ(car->GetComponent<OwnedCarComponent>()->Breakdowns, left);
    // The car's damage list only shows the hood gone; the stored fitting shows that its repair was
    // saved although the result was false.
    const auto fitting = TuningCarStorage::LoadDetails_OwnedCar(kBmwId);
    ASSERT_NE(Record(fitting, "hood"), nullptr);
    EXPECT_EQ(Record(fitting, "hood")->DetailBreak.BreakType, EBreak::None) << "the repaired hood is kept";
    EXPECT_TRUE(TuningManager::Instance()->CarId.empty()) << "the hand-over is released";
}

}  // namespace
}  // namespace game
