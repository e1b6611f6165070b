// The game's main road played headless through the engine's input, as a player
// does it: the first launch lands in the tutorial, the player clicks through its
// first stages, walks to his car, gets in with E (which moves the tutorial on),
// drives off and gets out with F, and quits. A second run goes through the menu
// and the loading screen to the garage and finds the car where it was left, the
// tutorial at the stage it reached and the money as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>
#include <string>

#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/game_components.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "orders/board/orders_model.hpp"
#include "orders/lifts/elevator.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "engine/ui/button.hpp"
#include "frame/main_road_script.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

/// Frames until `done` holds, at most `seconds` of game time; whether it held.
bool Until(engine::World& world, const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        if (done()) return true;
        world.Frame(kFrame);
    }
    return done();
}

/// A left click on the middle of an interface object.
void ClickOn(engine::World& world, engine::ScriptedInput& input, engine::Component& control) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&control.GetTransform());
    ASSERT_NE(rect, nullptr) << control.GetGameObject().Name();
    const auto corners = rect->GetWorldCorners();
    input.Click(0, glm::vec2((corners[0] + corners[2]) * 0.5f));
    world.Advance(4 * kFrame, kFrame);
}

/// A left click on the middle of the interface object at `path`.
void ClickOn(engine::World& world, engine::ScriptedInput& input, const char* path) {
    engine::GameObject* go = world.Find(path);
    ASSERT_NE(go, nullptr) << path;
    ClickOn(world, input, go->GetTransform());
}

/// The last shown button of that name (windows are copies of their templates).
engine::Button* ShownButton(engine::World& world, std::string_view name) {
    engine::Button* found = nullptr;
    for (engine::Button* b : world.FindObjectsOfType<engine::Button>())
        if (b->GetGameObject().Name() == name) found = b;
    return found;
}

/// The game's types registered and a player past his first launch and the tutorial.
engine::World& ReturningPlayer(engine::testing::HeadlessWorld& hw) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::World& world = hw.GetWorld();
    world.Prefs().SetInt("HasLaunchedBefore", 1);
    world.Prefs().SetInt("Tutorial_Complete", 1);
    return world;
}

/// The executable's start: scene 0 of the build list on a 1280x720 screen.
void StartGame(engine::World& world) {
    world.Input().SetScreenSize({1280, 720});
    ASSERT_TRUE(world.LoadScene(0));
    world.Advance(0.4, kFrame);
}

TEST(MainRoad, FirstLaunchTutorialThenTheGarageKeepsWhatThePlayerDid) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::testing::HeadlessWorld hw({.realContent = true});
    glm::vec3 parkedAt{0.f};
    int stageReached = -1;
    {
        engine::World& world = hw.GetWorld();
        engine::ScriptedInput input(world.Input());
        engine::LogCapture log;
        StartGame(world);
        ASSERT_EQ(world.GetActiveScene().Name(), "Tutorial") << "a first launch lands in the tutorial";

        auto* tutorial = world.FindObjectOfType<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->currentStageIndex, 0);
        // Through the first stages with the panel's Next button, up to the stage
        // that asks the player to get into his car.
        while (tutorial->currentStageIndex < 4) {
            const int before = tutorial->currentStageIndex;
            ClickOn(world, input, "Canvas/Interface/Main Panels/Tutorial Panel/Tutorial Next");
            ASSERT_EQ(tutorial->currentStageIndex, before + 1) << "Next moves the tutorial on";
        }

        auto* player = world.FindObjectOfType<FirstPersonPlayer>();
        auto* kit = world.FindObjectOfType<Kobal_EnterExitPlayer>();
        engine::GameObject* bmw = world.Find("BMW");
        ASSERT_TRUE(player && kit && bmw);
        auto* car = bmw->GetComponent<Torqa_CarController>();
        ASSERT_NE(car, nullptr);

        // Look down a little, walk to the car, get in.
        input.PressMouse(1);
        input.MoveMouseBy({0, -100});
        world.Frame(kFrame);
        input.ReleaseMouse(1);
        input.Press(engine::Key::W);
        const bool reached = Until(world, [&] { return kit->targetVehicle.Get() != nullptr; }, 4.0);
        input.Release(engine::Key::W);
        ASSERT_TRUE(reached);
        world.Advance(0.2, kFrame);
        input.Tap(engine::Key::E);
        world.Advance(0.3, kFrame);
        ASSERT_NE(kit->inVehicle.Get(), nullptr);
        EXPECT_EQ(tutorial->currentStageIndex, 5) << "getting in finishes the tutorial's stage 4";

        input.Press(engine::Key::W);
        world.Advance(2.0, kFrame);
        input.Release(engine::Key::W);
        input.Press(engine::Key::S);
        Until(world, [&] { return car->speed < 2.0f; }, 5.0);
        input.Release(engine::Key::S);
        world.Advance(1.0, kFrame);
        input.Tap(engine::Key::F);
        world.Advance(0.3, kFrame);
        ASSERT_EQ(kit->inVehicle.Get(), nullptr);
        parkedAt = bmw->GetTransform().Position();
        EXPECT_GT(glm::distance(parkedAt, glm::vec3(-2.75f, 0.f, -5.f)), 5.f) << "the car was driven away";
        stageReached = tutorial->currentStageIndex;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }

    // The second run: quit saved everything; the menu's Play goes through the loading screen.
    engine::World& world = hw.Restart();
    engine::ScriptedInput input(world.Input());
    engine::LogCapture log;
    StartGame(world);
    ASSERT_EQ(world.GetActiveScene().Name(), "Start") << "a later launch shows the menu";
    ClickOn(world, input, "Canvas/Main Menu/Menu Panel/Play");
    ASSERT_TRUE(Until(world, [&] { return world.GetActiveScene().Name() == "Garage"; }, 15.0));
    world.Advance(1.0, kFrame);

    engine::GameObject* bmw = world.Find("BMW");
    ASSERT_NE(bmw, nullptr);
    EXPECT_LT(glm::distance(bmw->GetTransform().Position(), parkedAt), 0.5f) << "the car is where it was left";
    auto* tutorial = world.FindObjectOfType<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->currentStageIndex, stageReached) << "the tutorial resumes where it was";
    ASSERT_NE(Coins::Instance(), nullptr);
    EXPECT_EQ(world.Prefs().GetInt("coins", -1), 1000);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// A returning player in the garage takes an order at the board: the order's car
// comes up on the first order lift; pointing at the lift and pressing Repair opens
// the repair scene over the garage.
TEST(MainRoad, AnOrderTakenAtTheBoardPutsItsCarOnALiftAndRepairOpensTheRepairScene) {
    engine::testing::HeadlessWorld hw({.realContent = true});
    engine::World& world = ReturningPlayer(hw);
    world.Input().SetScreenSize({1280, 720});
    engine::ScriptedInput input(world.Input());
    engine::LogCapture log;
    ASSERT_TRUE(world.LoadScene("Garage"));
    world.Advance(0.5, kFrame);

    // A level-1 garage has one order lift open; the board offers an order for each
    // further lift unlocked. Walk to the last lift and unlock it with the action button.
    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    ASSERT_NE(player, nullptr);
    input.Press(engine::Key::D);
    Until(world, [&] { return player->GetTransform().Position().x > 7.3f; }, 6.0);
    input.Release(engine::Key::D);
    input.Press(engine::Key::W);
    Until(world, [&] { return player->GetTransform().Position().z > 3.0f; }, 8.0);
    input.Release(engine::Key::W);
    world.Advance(0.3, kFrame);
    std::vector<Elevator*> lifts = world.FindObjectsOfType<Elevator>();
    auto lastLift = std::find_if(lifts.begin(), lifts.end(),
                                 [](Elevator* e) { return e->GetGameObject().Name().rfind("Lift 3", 0) == 0; });
    ASSERT_NE(lastLift, lifts.end());
    EXPECT_FALSE((*lastLift)->IsActive()) << "locked at level 1";
    ClickOn(world, input, "Canvas/Interface/Main Panels/ButtonSelect");
    world.Advance(0.5, kFrame);
    EXPECT_TRUE((*lastLift)->IsActive()) << "the action button clicks the lift the crosshair points at";

    engine::Button* open = ShownButton(world, "Open");
    ASSERT_NE(open, nullptr) << "the board's button on the HUD";
    ClickOn(world, input, *open);
    engine::Button* accept = ShownButton(world, "Accept");
    ASSERT_NE(accept, nullptr) << "the board's screen opens with an offer to accept";
    ClickOn(world, input, *accept);
    world.Advance(3.0, kFrame);

    Elevator* lift = nullptr;
    for (Elevator* e : world.FindObjectsOfType<Elevator>())
        if (e->CurrentOrder()) lift = e;
    ASSERT_NE(lift, nullptr) << "the accepted order went onto a lift";
    EXPECT_TRUE(lift->HasCar()) << "with its car";

    // Back to the main window, along the lifts to the one holding the order, point at it and press Repair.
    engine::Button* close = ShownButton(world, "CloseScreen");
    ASSERT_NE(close, nullptr);
    ClickOn(world, input, *close);
    const float liftX = lift->GetTransform().Position().x;
    input.Press(engine::Key::A);
    Until(world, [&] { return player->GetTransform().Position().x < liftX + 0.2f; }, 8.0);
    input.Release(engine::Key::A);
    world.Advance(0.3, kFrame);
    engine::Button* repair = ShownButton(world, "RepairOpen");
    ASSERT_NE(repair, nullptr) << "the board's Repair button";
    ClickOn(world, input, *repair);
    world.Advance(3.0, kFrame);
    AdaptiveSceneController* scenes = AdaptiveSceneController::Instance();
    ASSERT_NE(scenes, nullptr);
    EXPECT_TRUE(scenes->IsOpen()) << "the repair scene opened over the garage";
    // The repair scene's loader announces each car it builds with the error-level line "1".
    for (const auto& e : log.Entries()) {
        if (e.text != "1") {
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
        }
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "1")) << "the repair scene built the order's car";
}

// The whole road in one run, through the hands only: the tutorial on the first
// launch, the menu on the second, an order taken and repaired through the
// pointer, paid with money and experience while the clock runs, the player's
// own car repaired on the lift station with the quest moving on, and a third
// launch that finds all of it as it was left.
TEST(MainRoad, TheWholeRoadPlayedThroughInputAndALaterLaunchFindsItAsItWasLeft) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::testing::HeadlessWorld hw({.realContent = true});
    testing::HeadlessHands hands(hw, {1280.f, 720.f});
    testing::MainRoadScript road(hands);
    road.Play();
}

// Every order the board can deal, repaired in the shipped repair scene through the
// pointer alone, on a large and a small screen: each broken part's bolts show from
// its working camera pose, clear of the interface, and every part can be mended,
// bought and fitted.
class EveryOrder : public ::testing::TestWithParam<glm::vec2> {};

TEST_P(EveryOrder, OfTheCatalogueCanBeRepairedThroughThePointer) {
    engine::testing::HeadlessWorld hw({.realContent = true});
    engine::World& world = ReturningPlayer(hw);
    testing::HeadlessHands hands(hw, GetParam());
    testing::MainRoadScript road(hands);
    ASSERT_TRUE(world.LoadScene("Garage"));
    world.Advance(0.5, kFrame);
    // The garage steps aside as the order presenter has it do for each visit.
    for (engine::Component* aside : std::initializer_list<engine::Component*>{
             world.FindObjectOfType<UIManager>(), world.FindObjectOfType<PriorityDisplay>(),
             world.FindObjectOfType<FirstPersonPlayer>()}) {
        ASSERT_NE(aside, nullptr);
        aside->GetGameObject().SetActive(false);
    }
    const std::shared_ptr<OrdersModel> catalogue = OrdersModel::Load(world.GetContent());
    ASSERT_NE(catalogue, nullptr);
    std::vector<std::shared_ptr<const Order>> orders = catalogue->Orders();
    orders.push_back(catalogue->orderOther());
    AdaptiveSceneController* scenes = AdaptiveSceneController::GetOrCreate();
    ASSERT_NE(scenes, nullptr);
    for (const std::shared_ptr<const Order>& order : orders) {
        ASSERT_NE(order, nullptr);
        SCOPED_TRACE(order->Id);
        // Opened here rather than from a lift, so no reward pays for the next one's parts.
        ASSERT_NE(Coins::Instance(), nullptr);
        Coins::Instance()->AddCoin(5'000);
        ASSERT_TRUE(scenes->LoadAdaptiveScene("Repair", SendAddScene{order->Car, false, order, nullptr}, false));
        world.Advance(1.0, kFrame);
        ASSERT_NO_FATAL_FAILURE(road.RepairEveryBreakdown(order->Breakdowns));
        EXPECT_FALSE(road.Blocked()) << road.Fault();
        ASSERT_TRUE(scenes->CloseAdaptiveScene(true));
        world.Advance(0.5, kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryOrder, ::testing::Values(glm::vec2(1280.f, 720.f), glm::vec2(640.f, 360.f)),
                         [](const ::testing::TestParamInfo<glm::vec2>& screen) {
                             return std::to_string(int(screen.param.x)) + "x" + std::to_string(int(screen.param.y));
                         });

}  // namespace
}  // namespace game
