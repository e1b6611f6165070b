/*
 * Tests how the player, the vehicle and the manager work together when someone gets in or out of a
 * car, in small worlds built from code. Rig sets up a scene with one car and one player; table
 * tests build a new Rig for every case, while fixture tests inherit theirs. Most checks send a
 * key, advance a frame and then compare both ends of the seat link, the control flags, the
 * interface objects and the cameras. Others call the player, vehicle or manager directly to show
 * that the rules don't depend on the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "cars/owned/engine_start_guard.hpp"
#include "driving/enter_exit/kobal_enter_exit_manager.hpp"
#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_settings.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/overlay/minimap_item.hpp"
#include "driving/overlay/zentrovis.hpp"
#include "driving/vehicle/test_car.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {
namespace {

using engine::Key;

/// A parked car with the enter/exit kit, the player standing 2.4 m behind it looking at its
/// tail, and a manager with its interface objects, the player camera and the car camera.
struct Rig {
    // Builds the scene in dependency order: component types first, then ground, camera and car,
    // then the player, and the manager last. The manager therefore also covers the case of a
    // player and a car that existed before it began to listen.
    Rig() {
        RegisterGameComponents();
        engine::ComponentTypes::Register<testing::FakeEngineParts>("FakeEngineParts");
        testing::MakeGround(world);
        engine::GameObject* camObject = world.CreateObject("Car Camera");
        camObject->AddComponent<engine::Camera>();
        carCamera = camObject->AddComponent<Torqa_Camera>();
        world.CreateObject("Vehicles")->AddComponent<Torqa_SceneManager>();
        car = testing::MakeCar(world, {0, 0.6f, 0});
        marker = car->GetGameObject().AddComponent<MinimapItem>();
        vehicle = car->GetGameObject().AddComponent<Kobal_EnterExitVehicle>();

        engine::GameObject* body = world.CreateObject("Player");
        body->GetTransform().SetPosition({0, 0.5f, -4.5f});
        engine::GameObject* head = world.CreateObject("Head");
        head->GetTransform().SetParent(&body->GetTransform(), false);
        // The parent is set without keeping the world pose, so the head ends at (0, 1.0, -4.5):
        // the body's height of 0.5 plus the local 0.5.
        head->GetTransform().SetLocalPosition({0, 0.5f, 0});
        head->AddComponent<engine::Camera>();
        prompt = world.CreateObject("Prompt");
        player = body->AddComponent<Kobal_EnterExitPlayer>();
        player->GetInCar = prompt;

        engine::GameObject* managerObject = world.CreateObject("EnterExit");
        manager = managerObject->AddComponent<Kobal_EnterExitManager>();
        footUI = world.CreateObject("Player UI");
        footControls = world.CreateObject("Player Controls");
        carUI = world.CreateObject("Car UI");
        carUI->SetActive(false);
        carControls = world.CreateObject("Car Controls");
        overlay = world.CreateObject("Waypoints")->AddComponent<Zentrovis>();
        // The manager's Start hides CarControllerUI, so the handles are filled in before the world
        // first advances.
        manager->PlayerUI = footUI;
        manager->PlayerControllUI = footControls;
        manager->PlayerCarUI = carUI;
        manager->CarControllerUI = carControls;
        manager->CameraPlayer = head;
        manager->Torqa_Camera = carCamera;
        manager->Indicator = overlay;
        // The car is created at a height of 0.6; this second gives it time to settle before a test
        // begins.
        world.Advance(1.0, 0.02);
    }

    // Presses a key and runs one frame so the components can react to it.
    void Tap(Key key) {
        keys.Tap(key);
        world.Advance(0.02, 0.02);
    }
    // Both ends of the link have to agree: Entered sets inVehicle and driver separately, and a
    // seat with only one of them set counts as not inside.
    bool Inside() const { return player->inVehicle.Get() == vehicle && vehicle->driver.Get() == player; }
    // Adds the fake parts and then the guard that judges them; with `broken` true the engine is
    // expected to refuse to start.
    void GuardTheEngine(bool broken) {
        car->GetGameObject().AddComponent<testing::FakeEngineParts>()->broken = broken;
        car->GetGameObject().AddComponent<EngineStartGuard>();
    }
    /// A speed the physics step keeps: the car rolls forward at `kmh`.
    void Roll(float kmh) {
        // Converts km/h to metres per second: 36 km/h becomes 10 along the car's forward axis. The
        // frame after it lets the car take up the new speed.
        car->Body()->SetVelocity(car->GetTransform().Forward() * (kmh / 3.6f));
        world.Advance(0.02, 0.02);
    }

    // Members are initialised in the order they are declared, so hw has to stay ahead of world,
    // and world ahead of keys, which takes its input.
    engine::testing::HeadlessWorld hw{{.realContent = false, .inMemoryPrefs = true}};
    engine::World& world = hw.GetWorld();
    engine::ScriptedInput keys{world.Input()};
    // These pointers own nothing; they refer to objects created in the world above and are not to
    // be used after it.
    Torqa_CarController* car = nullptr;
    MinimapItem* marker = nullptr;
    Kobal_EnterExitVehicle* vehicle = nullptr;
    Torqa_Camera* carCamera = nullptr;
    Kobal_EnterExitPlayer* player = nullptr;
    Kobal_EnterExitManager* manager = nullptr;
    Zentrovis* overlay = nullptr;
    engine::GameObject* prompt = nullptr;
    engine::GameObject* footUI = nullptr;
    engine::GameObject* footControls = nullptr;
    engine::GameObject* carUI = nullptr;
    engine::GameObject* carControls = nullptr;
};

// Counts log entries that contain the fragment, not its occurrences: an entry with the fragment
// twice adds 1.
int LinesWith(const engine::LogCapture& log, std::string_view fragment) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

// GoogleTest creates a new fixture object for every test, so no test sees a car or player left
// over from another.
class EnterExitTest : public ::testing::Test, public Rig {};

TEST(EnterExit, TheEKeyGetsInOnlyIntoAnAimedCarThatMayBeEnteredAndIsSlowEnough) {
    enum class Setup { NothingAimed, NoController, OnTowBed, Disabled, TooFast, Valid };
    // `prompt` tells whether the car is offered as a target, `entered` whether E then seats the
    // player. They differ only for TooFast, where the car is aimed at but entry is refused.
    struct Case {
        Setup setup;
        bool prompt;
        bool entered;
    };
    const Case cases[] = {
        {Setup::NothingAimed, false, false}, {Setup::NoController, false, false},
        {Setup::OnTowBed, false, false},     {Setup::Disabled, false, false},
        {Setup::TooFast, true, false},       {Setup::Valid, true, true},
    };
    for (const Case& c : cases) {
        // The trace shows the setup by its position in the enum, so 0 is NothingAimed and 4 is
        // TooFast.
        SCOPED_TRACE(int(c.setup));
        Rig r;
        switch (c.setup) {
            case Setup::NothingAimed:
                // Half a turn about the vertical axis puts the car behind the player, out of his
                // view.
                r.player->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
                break;
            case Setup::NoController: {
                // A box with the kit but no car in front of the car.
                engine::GameObject* box = r.world.CreateObject("Crate");
                // The crate spans z from -3.75 to -3.25 and heights from 0.5 to 1.5, so it stands
                // between the head at z -4.5, height 1.0, and the car. It has the kit but no car
                // controller, and so must not be offered.
                box->GetTransform().SetPosition({0, 1.0f, -3.5f});
                box->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 0.5f});
                box->AddComponent<Kobal_EnterExitVehicle>();
                break;
            }
            case Setup::OnTowBed: r.car->OnForkLift = true; break;
            case Setup::Disabled: r.car->SetEnabled(false); break;
            case Setup::TooFast: break;
            case Setup::Valid: break;
        }
        // The aim is worked out again after the setup changed the scene; without this frame the
        // checks would see the target found earlier.
        r.world.Advance(0.02, 0.02);
        // Set after the frame above and not in the switch, so the car has barely moved when E is
        // tapped.
        if (c.setup == Setup::TooFast) r.Roll(30.0f);
        EXPECT_EQ(r.prompt->ActiveSelf(), c.prompt);
        // Compared with the rig's own vehicle, so a target on the crate would not pass for the
        // car.
        EXPECT_EQ(r.player->targetVehicle.Get() == r.vehicle, c.prompt);
        r.Tap(Key::E);
        EXPECT_EQ(r.Inside(), c.entered);
        EXPECT_EQ(r.car->playerControl, c.entered);
        EXPECT_EQ(r.car->canControl, c.entered) << "an empty car takes no input";
        EXPECT_EQ(r.player->GetGameObject().ActiveSelf(), !c.entered);
        EXPECT_EQ(r.carUI->ActiveSelf(), c.entered);
        EXPECT_EQ(r.footUI->ActiveSelf(), !c.entered);
        // The remaining effects of Entered are checked only for the valid case: cameras, overlay,
        // scene manager and the player's place under the car.
        if (c.entered) {
            EXPECT_FALSE(r.prompt->ActiveSelf());
            EXPECT_TRUE(r.car->EngineRunning());
            EXPECT_TRUE(r.carCamera->IsOn());
            EXPECT_FALSE(r.marker->Enabled()) << "the car's own marker hides while the player sits in it";
            EXPECT_EQ(r.overlay->ProjectingCamera(), r.carCamera->GetCamera());
            EXPECT_EQ(Torqa_SceneManager::Instance()->activePlayerVehicle.Get(), r.car);
            EXPECT_TRUE(r.player->GetTransform().IsChildOf(&r.car->GetTransform()));
        }
    }
}

// The expected engine state inside is startStopEngine and a guard that does not refuse;
// keepEnginesAlive changes nothing in the table. For instance {true, false, Passes} runs, while
// {false, true, Passes} stays off. After getting out, the engine has to be off in every row.
TEST(EnterExit, GettingOutStopsTheEngineAndSwapsBackToTheOnFootInterfaceAndCamera) {
    enum class Guard { Absent, Passes, Refuses };
    struct Case {
        bool startStopEngine;
        bool keepEnginesAlive;
        Guard guard;
        bool runningInside;
    };
    const Case cases[] = {
        {true, true, Guard::Absent, true},     {true, true, Guard::Passes, true},
        {true, true, Guard::Refuses, false},   {true, false, Guard::Absent, true},
        {true, false, Guard::Passes, true},    {true, false, Guard::Refuses, false},
        {false, true, Guard::Passes, false},   {false, false, Guard::Passes, false},
        {false, true, Guard::Refuses, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "startStop " << c.startStopEngine << " keepAlive " << c.keepEnginesAlive
                                          << " guard " << int(c.guard));
        Rig r;
        // Set before E is tapped, because Entered reads startStopEngine at the moment of entry.
        Kobal_EnterExitSettings::Get().startStopEngine = c.startStopEngine;
        Kobal_EnterExitSettings::Get().keepEnginesAlive = c.keepEnginesAlive;
        // Absent adds neither the fake parts nor the guard, so it differs from Passes, where a
        // guard is present and agrees.
        if (c.guard != Guard::Absent) r.GuardTheEngine(c.guard == Guard::Refuses);
        r.world.Advance(0.1, 0.02);
        r.Tap(Key::E);
        ASSERT_TRUE(r.Inside());
        EXPECT_EQ(r.car->EngineRunning(), c.runningInside);

        // Opened only after getting in, so messages logged by a refused start on entry don't count
        // against the exit.
        engine::LogCapture log;
        r.Tap(Key::F);
        EXPECT_FALSE(r.Inside());
        EXPECT_EQ(r.vehicle->driver.Get(), nullptr);
        EXPECT_FALSE(r.car->EngineRunning()) << "an empty car never runs on";
        // A further half second would reveal an engine that is started again some frames after the
        // exit.
        r.world.Advance(0.5, 0.02);
        EXPECT_FALSE(r.car->EngineRunning());
        EXPECT_EQ(LinesWith(log, "Engine blocked"), 0) << "no broken-engine message on getting out";
        EXPECT_FALSE(r.car->canControl);
        EXPECT_FALSE(r.car->playerControl);
        EXPECT_TRUE(r.player->GetGameObject().ActiveSelf());
        EXPECT_EQ(r.player->GetTransform().Parent(), nullptr);
        // Exited puts the body exactly on getOutPosition; the tolerance allows for movement in the
        // half second since.
        EXPECT_NEAR(glm::distance(r.player->GetTransform().Position(), r.vehicle->getOutPosition->Position()), 0.0f, 0.3f);
        EXPECT_TRUE(r.footUI->ActiveSelf());
        EXPECT_TRUE(r.footControls->ActiveSelf());
        EXPECT_FALSE(r.carUI->ActiveSelf());
        EXPECT_FALSE(r.carControls->ActiveSelf());
        EXPECT_FALSE(r.carCamera->IsOn());
        EXPECT_TRUE(r.marker->Enabled());
        EXPECT_EQ(r.overlay->ProjectingCamera(), r.manager->CameraPlayer->GetComponent<engine::Camera>());
        EXPECT_EQ(Torqa_SceneManager::Instance()->activePlayerVehicle.Get(), nullptr);
    }
}

// At 40 km/h, about 11.1 metres per second, both the F key and a direct GetOut call must leave the
// player seated, so the limit can't live in the key handling alone.
TEST_F(EnterExitTest, NoWayOutAboveTheSpeedLimit) {
    Tap(Key::E);
    ASSERT_TRUE(Inside());
    Roll(40.0f);
    Tap(Key::F);
    EXPECT_TRUE(Inside());
    EXPECT_TRUE(car->canControl) << "the player stays in control of the car";
    EXPECT_TRUE(carUI->ActiveSelf());
    vehicle->GetOut();
    EXPECT_TRUE(Inside());
}

TEST_F(EnterExitTest, InteractRefusesACarFasterThanTheLimitAsTheEKeyDoes) {
    world.Advance(0.02, 0.02);
    ASSERT_EQ(player->targetVehicle.Get(), vehicle);
    // The speed is written straight into the controller and Interact is called with no frame
    // between, so no physics step can replace the value first.
    car->speed = 30.0f;
    manager->Interact();
    EXPECT_FALSE(Inside());
    car->speed = 0.0f;
    manager->Interact();
    EXPECT_TRUE(Inside());
}

TEST_F(EnterExitTest, AManagerSwitchedOffAndOnAgainStillSeatsThePlayer) {
    // Switching off drops the subscriptions and switching on makes them again. If they were lost,
    // the player would stay visible and the interface would not change.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    Tap(Key::E);
    ASSERT_TRUE(Inside());
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(carUI->ActiveSelf());
    Tap(Key::F);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(footUI->ActiveSelf());
}

TEST_F(EnterExitTest, GettingIntoASecondCarFirstLeavesTheFirst) {
    Tap(Key::E);
    ASSERT_TRUE(Inside());
    Torqa_CarController* second = testing::MakeCar(world, {8, 0.6f, 0}, glm::quat(1, 0, 0, 0), "Second Car");
    auto* other = second->GetGameObject().AddComponent<Kobal_EnterExitVehicle>();
    world.Advance(0.5, 0.02);
    // The player's object is inactive at this point, as he sits in the first car, and the second
    // was never aimed at. The first car must be left before the second is taken: Exited clears
    // inVehicle and detaches the body, which would undo a seat already given.
    player->GetIn(other);
    EXPECT_EQ(player->inVehicle.Get(), other);
    EXPECT_EQ(other->driver.Get(), player);
    EXPECT_EQ(vehicle->driver.Get(), nullptr);
    EXPECT_FALSE(car->playerControl);
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(car->EngineRunning());
    EXPECT_TRUE(second->playerControl);
    EXPECT_TRUE(second->canControl);
    EXPECT_TRUE(player->GetTransform().IsChildOf(&second->GetTransform()));
}

TEST_F(EnterExitTest, TheEnterKeyTogglesGettingInAndOut) {
    Tap(Key::Return);
    ASSERT_TRUE(Inside());
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(carUI->ActiveSelf());
    // A key takes one change a frame: the release of the first press is the next frame, so a
    // second press needs a frame between, as a player's fingers give it.
    world.Advance(0.02, 0.02);
    Tap(Key::Return);
    EXPECT_FALSE(Inside());
    EXPECT_EQ(vehicle->driver.Get(), nullptr);
    EXPECT_FALSE(car->playerControl);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_TRUE(footUI->ActiveSelf());
    EXPECT_FALSE(carUI->ActiveSelf());
}

// Only stages 4 and 11 advance, by one, and only while they wait for an external trigger: 4
// becomes 5 and 11 becomes 12. The other rows cover stage 4 not waiting and the neighbours 3, 5
// and 12.
TEST(EnterExit, GettingInAdvancesATutorialWaitingAtStageFourOrElevenAndNoOtherStage) {
    struct Case {
        int stage;
        bool waits;
        int after;
    };
    const Case cases[] = {{4, true, 5}, {11, true, 12}, {4, false, 4}, {3, true, 3}, {5, true, 5}, {12, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stage " << c.stage << " waits " << c.waits);
        Rig r;
        engine::GameObject* holder = r.world.CreateObject("Tutorial");
        // The object is inactive while the component is added, so the preference keys and the
        // stages are in place before the tutorial first becomes active.
        holder->SetActive(false);
        auto* tutorial = holder->AddComponent<TutorialManager>();
        tutorial->PrefsStageKey = "EnterExitTutorialStage";
        tutorial->PrefsCompleteKey = "EnterExitTutorialComplete";
        // Fourteen stages give indices 0 to 13, so the step from 11 to 12 stays inside the list.
        tutorial->stages.resize(14);
        holder->SetActive(true);
        r.world.Advance(0.1, 0.02);
        // Written after the tutorial has been active for 0.1 seconds, so its start-up can't
        // overwrite the chosen stage.
        tutorial->currentStageIndex = c.stage;
        tutorial->stages[static_cast<std::size_t>(c.stage)].waitForExternalTrigger = c.waits;
        r.Tap(Key::E);
        ASSERT_TRUE(r.Inside());
        EXPECT_EQ(tutorial->currentStageIndex, c.after);
    }
}

}  // namespace
}  // namespace game
