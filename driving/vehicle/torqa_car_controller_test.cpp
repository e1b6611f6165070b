/*
 * Drives cars through headless worlds with scripted keys and checks the controller together with
 * the engine gate, fuel tank, camera, scene manager and collision event. Simulated time moves as a
 * test calls Advance or RunFrames, so a held key acts for a known number of steps. Tests that
 * compare runs build a new world for each one, through Track or locally, so that nothing carries
 * over from the run before. Driving behaviour is checked against broad ranges, while gate results,
 * log lines and fuel levels are checked exactly.
 */
#include "driving/vehicle/torqa_car_controller.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cars/owned/engine_start_guard.hpp"
#include "driving/vehicle/test_car.hpp"
#include "driving/vehicle/torqa.hpp"
#include "driving/vehicle/torqa_camera.hpp"
#include "driving/vehicle/torqa_events.hpp"
#include "driving/vehicle/torqa_scene_manager.hpp"
#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/collision.hpp"
#include "engine/render/camera.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"

namespace game {
namespace {

using engine::Key;
using testing::MakeCar;
using testing::FakeEngineParts;
using testing::MakeGround;

/// A world of its own with the ground and one car settled on its wheels, for runs that
/// are compared with each other.
struct Track {
    // The car is placed a little above the ground and gets one simulated second to drop and
    // settle, so a test does not begin with the suspension still moving.
    Track() {
        MakeGround(w);
        car = MakeCar(w, {0, 0.6f, 0});
        w.Advance(1.0, 0.02);
    }
    // Declaration order matters here: w refers into hw, and input is built from w, so hw has to be
    // constructed first and destroyed last.
    engine::testing::HeadlessWorld hw{{.inMemoryPrefs = true}};
    engine::World& w = hw.GetWorld();
    engine::ScriptedInput input{w.Input()};
    Torqa_CarController* car = nullptr;
};

// The world and keys here belong to one test. A test that builds a Track has to press keys on the
// Track's own input, since these keys feed a different world.
class TorqaCarTest : public ::testing::Test {
protected:
    void SetUp() override;
    /// Settles the car on its wheels.
    Torqa_CarController* ParkedCar(glm::vec3 at = {0, 0.6f, 0}) {
        MakeGround(world);
        Torqa_CarController* car = MakeCar(world, at);
        world.Advance(1.0, 0.02);
        return car;
    }
    engine::testing::HeadlessWorld hw{{.realContent = false, .inMemoryPrefs = true}};
    engine::World& world = hw.GetWorld();
    engine::ScriptedInput keys{world.Input()};
};

TEST_F(TorqaCarTest, ThrottleTakesTheCarToAPlausibleSpeedAndTheBrakeStopsIt) {
    Torqa_CarController* car = ParkedCar();
    car->StartEngine();
    keys.Press(Key::W);
    // Three hundred steps of 0.02 s. The range checked afterwards is wide on purpose: it catches a
    // car that barely moves or runs away, not small tuning changes.
    world.Advance(6.0, 0.02);
    keys.Release(Key::W);
    EXPECT_GT(car->speed, 50.0f) << "km/h after six seconds of full throttle";
    EXPECT_LT(car->speed, 120.0f);
    // With no steering key pressed the car should run straight along z, so a sideways drift of
    // more than half a metre points to uneven wheel forces.
    EXPECT_NEAR(car->GetTransform().Position().x, 0.0f, 0.5f);

    keys.Press(Key::S);
    float seconds = 0.0f;
    // Braking ends at 1 km/h because below that the same held key would put the car into reverse.
    // The ten-second cap ends the loop if the brakes do nothing, and the four-second check then
    // fails.
    while (car->speed > 1.0f && seconds < 10.0f) {
        world.Advance(0.02, 0.02);
        seconds += 0.02f;
    }
    keys.Release(Key::S);
    EXPECT_LT(seconds, 4.0f) << "braking from about 80 km/h";
    // No pedal is held during this second, so the check shows that the car neither creeps off nor
    // starts reversing after the key is released.
    world.Advance(1.0, 0.02);
    EXPECT_LT(std::abs(car->speed), 2.0f) << "and it stays stopped on the handbrake-free flat";
}

TEST_F(TorqaCarTest, SteeringKeysTurnTheCarLeftAndRight) {
    // Each direction gets its own Track, so the second turn does not start from the position and
    // speed the first one left.
    for (Key steer : {Key::A, Key::D}) {
        Track t;
        engine::World& w = t.w;
        engine::ScriptedInput& input = t.input;
        Torqa_CarController* car = t.car;
        car->StartEngine();
        input.Press(Key::W);
        input.Press(steer);
        w.Advance(3.0, 0.02);
        const float x = car->GetTransform().Position().x;
        if (steer == Key::A) {
            // Cars here start facing +z, which makes left negative x and right positive x.
            EXPECT_LT(x, -1.0f) << "A turns left";
        } else {
            EXPECT_GT(x, 1.0f) << "D turns right";
        }
    }
}

TEST_F(TorqaCarTest, TheCarDoesNotDriveWithoutControlOrWithTheEngineOff) {
    struct Case {
        bool canControl;
        bool engineOn;
    };
    // In each case exactly one condition is missing, so each is shown to be enough by itself to
    // keep the car still.
    for (Case c : {Case{false, true}, Case{true, false}}) {
        Track t;
        engine::World& w = t.w;
        engine::ScriptedInput& input = t.input;
        Torqa_CarController* car = t.car;
        car->canControl = c.canControl;
        if (c.engineOn) car->StartEngine();
        input.Press(Key::W);
        w.Advance(3.0, 0.02);
        EXPECT_LT(std::abs(car->speed), 0.5f) << "canControl " << c.canControl << ", engine " << c.engineOn;
        // The car's own height is put into the reference point, so settling on the springs cancels
        // out and only drift along x and z counts.
        EXPECT_LT(glm::length(car->GetTransform().Position() - glm::vec3(0, car->GetTransform().Position().y, 0)),
                  0.1f);
    }
}

// Runs after the fixture's members are built and before each test body, so the types are
// registered before any test spawns a copy of a car.
void TorqaCarTest::SetUp() {
    RegisterGameComponents();
    // Spawned copies are made from the registered types.
    engine::ComponentTypes::Register<FakeEngineParts>("FakeEngineParts");
}

// The four ways to start an engine that the table below runs through, from a direct call on the
// controller to spawning a copy that should come up running.
enum class StartPath { StartEngine, SetEngine, TorqaSetEngine, SpawnTorqa };
enum class Guard { Passes, Refuses, Absent };

TEST_F(TorqaCarTest, EveryStartPathAsksTheGuardAndARefusalLeavesTheEngineAsItWas) {
    struct Case {
        StartPath path;
        Guard guard;
        bool before;
        bool after;
        int asked;  // IsEngineReady calls made by the start (a spawned copy's guard also checks on enabling)
    };
    // The counts for a spawn equal the TorqaSetEngine counts plus the one check on enabling: 1 + 2
    // when the guard passes and 1 + 1 when it refuses.
    const Case cases[] = {
        {StartPath::StartEngine, Guard::Passes, false, true, 1},
        {StartPath::StartEngine, Guard::Refuses, false, false, 1},
        {StartPath::StartEngine, Guard::Refuses, true, true, 1},  // a running engine keeps running
        {StartPath::StartEngine, Guard::Absent, false, true, 0},
        {StartPath::SetEngine, Guard::Passes, false, true, 1},
        {StartPath::SetEngine, Guard::Refuses, false, false, 1},
        {StartPath::SetEngine, Guard::Refuses, true, true, 1},
        {StartPath::SetEngine, Guard::Absent, false, true, 0},
        {StartPath::TorqaSetEngine, Guard::Passes, false, true, 2},  // once itself, once in StartEngine
        {StartPath::TorqaSetEngine, Guard::Refuses, false, false, 1},
        {StartPath::TorqaSetEngine, Guard::Refuses, true, true, 1},
        {StartPath::TorqaSetEngine, Guard::Absent, false, true, 0},
        {StartPath::SpawnTorqa, Guard::Passes, false, true, 3},
        {StartPath::SpawnTorqa, Guard::Refuses, false, false, 2},
        {StartPath::SpawnTorqa, Guard::Refuses, true, false, 2},  // the copy's guard locks it on enabling
        {StartPath::SpawnTorqa, Guard::Absent, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "path " << int(c.path) << " guard " << int(c.guard) << " before "
                                          << c.before);
        // A new world per row keeps a car, guard or log line of one case from affecting the next.
        engine::testing::HeadlessWorld local{{.inMemoryPrefs = true}};
        engine::World& w = local.GetWorld();
        Torqa_CarController* car = MakeCar(w, {0, 0.6f, 0});
        FakeEngineParts* parts = nullptr;
        if (c.guard != Guard::Absent) {
            parts = car->GetGameObject().AddComponent<FakeEngineParts>();
            parts->broken = c.guard == Guard::Refuses;
            car->GetGameObject().AddComponent<EngineStartGuard>();
        }
        // Written straight to the engine, past the gate, so a row can begin with a running engine
        // even though its guard refuses.
        car->Engine()->engineRunning = c.before;
        // Checks made while the car was being put together are dropped, so the count covers the
        // start alone.
        if (parts) parts->asked = 0;

        engine::LogCapture log;
        Torqa_CarController* result = car;
        switch (c.path) {
            case StartPath::StartEngine: car->StartEngine(); break;
            case StartPath::SetEngine: car->SetEngine(true); break;
            case StartPath::TorqaSetEngine: Torqa::SetEngine(car, true); break;
            case StartPath::SpawnTorqa:
                // glm's quaternion constructor takes w first, so this is no rotation at all. The
                // copy is placed 5 m to the side, clear of the original.
                result = Torqa::SpawnTorqa(car, {5, 0.6f, 0}, glm::quat(1, 0, 0, 0), false, false, true);
                break;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->EngineRunning(), c.after);
        if (parts) {
            const auto* resultParts = result->GetGameObject().GetComponent<FakeEngineParts>();
            // A spawn may ask on either car, so the original's count is added to the copy's. On
            // the other paths both are the same car, which must not be counted twice.
            const int asked = resultParts->asked + (result != car ? parts->asked : 0);
            EXPECT_EQ(asked, c.asked);
        }
        int blocked = 0;
        // Each comparison adds 0 or 1, and it matches the whole line, so a refusal with a
        // different reason would not count.
        for (const auto& e : log.Entries()) blocked += e.text == "Engine blocked: detail broken: engine_block";
        // A refused spawn asks the guard twice yet must log one line: the check on enabling is not
        // a start attempt of its own.
        EXPECT_EQ(blocked, c.guard == Guard::Refuses ? 1 : 0) << "one refusal line per attempt";
        if (c.path == StartPath::SpawnTorqa) {
            EXPECT_FALSE(result->canControl) << "canControl as asked";
        }
    }
}

TEST_F(TorqaCarTest, StoppingIsNeverGated) {
    Torqa_CarController* car = MakeCar(world, {0, 0.6f, 0});
    // With a broken part the guard would refuse any start, so a stop that wrongly went through the
    // gate would show up as an engine still running.
    car->GetGameObject().AddComponent<FakeEngineParts>()->broken = true;
    car->GetGameObject().AddComponent<EngineStartGuard>();
    engine::LogCapture log;
    car->Engine()->engineRunning = true;
    car->SetEngine(false);
    EXPECT_FALSE(car->EngineRunning());
    // The engine is switched on directly before each stop, since the guard would refuse a normal
    // start and the next check would then pass without testing anything.
    car->Engine()->engineRunning = true;
    car->KillEngine();
    EXPECT_FALSE(car->EngineRunning());
    car->Engine()->engineRunning = true;
    Torqa::SetEngine(car, false);
    EXPECT_FALSE(car->EngineRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "SetEngine - False"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "StartKillEngine = Car"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "KillEngine = False"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "Engine blocked"));

    log.Clear();
    // The same car now refuses a start, which shows that the guard was active during the stops
    // above. The request is logged before the gate is asked, hence the order of first and last
    // line.
    car->SetEngine(true);
    ASSERT_GE(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries().front().text, "SetEngine - True");
    EXPECT_EQ(log.Entries().back().text, "Engine blocked: detail broken: engine_block");
    EXPECT_FALSE(car->EngineRunning());
}

TEST_F(TorqaCarTest, RefillFillsUpToTheFullLevelAndNeverBelowEmpty) {
    struct Case {
        // Traced from a level of 30: adding 45 would give 75 and is held at 60, and adding -45
        // would give -15 and is held at 0.
        float amount;
        float after;
    };
    // A tank of 60 holding 30.
    for (Case c : {Case{10, 40}, Case{30, 60}, Case{45, 60}, Case{-10, 20}, Case{-45, 0}}) {
        engine::testing::HeadlessWorld local{{.inMemoryPrefs = true}};
        Torqa_CarController* car = MakeCar(local.GetWorld(), {0, 0.6f, 0});
        // One frame lets the tank take its full level from the starting 60. Setting the level to
        // 30 before that would make 30 the full level.
        local->RunFrames(1);
        auto* tank = car->GetGameObject().GetComponent<Torqa_FuelTank>();
        ASSERT_EQ(tank->fuelTankCapacityDefault, 60.0f) << "taken from the starting level";
        tank->fuelTankCapacity = 30.0f;
        engine::LogCapture log;
        tank->Refill(c.amount);
        EXPECT_EQ(tank->fuelTankCapacity, c.after) << c.amount;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, fmt::format("amountOfFuel = {}", c.amount)));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, fmt::format("Refill = {}", c.after)));
    }
}

TEST_F(TorqaCarTest, TheEngineBurnsFuelAndAnEmptyTankStopsIt) {
    Torqa_CarController* car = ParkedCar();
    auto* tank = car->GetGameObject().GetComponent<Torqa_FuelTank>();
    // So little fuel that the tank runs dry within the test: half a second of full throttle must
    // leave some, and five more seconds must use it up.
    tank->fuelTankCapacity = 0.01f;
    car->StartEngine();
    keys.Press(Key::W);
    world.Advance(0.5, 0.02);
    EXPECT_TRUE(car->EngineRunning());
    EXPECT_LT(tank->fuelTankCapacity, 0.01f);
    world.Advance(5.0, 0.02);
    EXPECT_FALSE(car->EngineRunning());
    // An exact zero, so the last step must not take the level below empty.
    EXPECT_EQ(tank->fuelTankCapacity, 0.0f);
}

// What the tow bed's brake lock does on every physics step.
class HardBrake final : public Torqa_MainComponent {
public:
    // Replaces whatever drive and brake the controller wrote, so it holds the car only if it has
    // the last word before the wheels are simulated. The car must have axles, because AxleManager
    // is used here without a null check.
    void FixedUpdate() override {
        for (engine::WheelCollider* w : AxleManager()->AllWheels()) {
            w->motorTorque = 0.0f;
            w->brakeTorque = 1e6f;
        }
    }
};

TEST_F(TorqaCarTest, ACarOnTheBedWithTheBrakeTorqueHoldsStillOnFifteenDegreesForTenSeconds) {
    // A positive turn about x tips +z downward, so the car faces downhill and its throttle pushes
    // the same way as gravity. The start position is turned too, which keeps the 0.6 m gap square
    // to the slope.
    const glm::quat tilt = glm::angleAxis(glm::radians(15.0f), glm::vec3(1, 0, 0));
    MakeGround(world, tilt);
    Torqa_CarController* car = MakeCar(world, tilt * glm::vec3(0, 0.6f, 0), tilt);
    car->OnForkLift = true;
    car->GetGameObject().AddComponent<HardBrake>();
    // The worst case: the driver holds the throttle with the engine on.
    car->StartEngine();
    keys.Press(Key::W);
    world.Advance(1.0, 0.02);
    // Taken after a second of settling, so the drop onto the wheels is not mistaken for creeping.
    const glm::vec3 start = car->GetTransform().Position();
    world.Advance(10.0, 0.02);
    EXPECT_LT(glm::length(car->GetTransform().Position() - start), 0.01f);
    // The controller re-enabled (as a lift does) still does not win over the lock.
    car->SetEnabled(false);
    // Disabling clears the motor torque and leaves the brakes; enabling makes the controller a
    // driver again, with the throttle key still held. The 2 cm limit is measured from the same
    // start, so it includes any drift from the ten seconds before.
    car->SetEnabled(true);
    world.Advance(2.0, 0.02);
    EXPECT_LT(glm::length(car->GetTransform().Position() - start), 0.02f);
}

TEST_F(TorqaCarTest, MessagesByNameReachTheControllerAndTheCameraAndAreIgnoredElsewhere) {
    Torqa_CarController* car = MakeCar(world, {0, 0.6f, 0});
    engine::GameObject* camObject = world.CreateObject("Car Camera");
    camObject->AddComponent<engine::Camera>();
    auto* cam = camObject->AddComponent<Torqa_Camera>();
    engine::LogCapture log;

    car->GetGameObject().SendMessage("SetCanControl", false);
    EXPECT_FALSE(car->canControl);
    car->GetGameObject().SendMessage("SetEngine", true);
    EXPECT_TRUE(car->EngineRunning());
    camObject->SendMessage("ToggleCamera", false);
    EXPECT_FALSE(cam->IsOn());
    // Sent while the camera is switched off: ToggleCamera disables the camera component, not the
    // object, so the target must still arrive.
    camObject->SendMessage("SetTarget", car);
    EXPECT_EQ(cam->target.Get(), car);
    // No component of these objects handles the message: nothing happens, nothing is logged.
    camObject->SendMessage("SetCanControl", true);
    car->GetGameObject().SendMessage("ToggleCamera", true);
    // Still false from the first message, so the one sent to the camera object did not leak over
    // to the car.
    EXPECT_FALSE(car->canControl);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(TorqaCarTest, TheCollisionEventReportsImpulseAndRelativeVelocity) {
    MakeGround(world);
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->GetTransform().SetPosition({0, 1, 30});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 2, 1});
    Torqa_CarController* car = MakeCar(world, {0, 0.6f, 0});
    world.Advance(1.0, 0.02);
    struct Hit {
        Torqa_CarController* car;
        glm::vec3 impulse;
        glm::vec3 relativeVelocity;
        std::string other;
    };
    std::vector<Hit> hits;
    Torqa_Events::OnTorqaCollision().Add([&](Torqa_CarController* c, const engine::Collision& col) {
        // The name is copied while the event is running, and a collision without an object is
        // stored with an empty name. Other contacts, such as with the ground, may be recorded too,
        // hence the search for the wall by name.
        hits.push_back({c, col.impulse, col.relativeVelocity, col.gameObject ? col.gameObject->Name() : ""});
    });
    car->StartEngine();
    keys.Press(Key::W);
    float hitSpeed = 0.0f;
    // Gives up after 400 steps of 0.02 s, 8 seconds in all, so a car that never arrives fails the
    // check below and does not hang the test.
    for (int i = 0; i < 400 && std::none_of(hits.begin(), hits.end(), [](const Hit& h) { return h.other == "Wall"; });
         ++i) {
        // Read before each step, so at the end it holds the speed just before the impact; after
        // the step the car has already been slowed by the wall. Dividing by 3.6 gives m/s, the
        // unit of the relative velocity.
        hitSpeed = car->speed / 3.6f;
        world.Advance(0.02, 0.02);
    }
    const auto wallHit = std::find_if(hits.begin(), hits.end(), [](const Hit& h) { return h.other == "Wall"; });
    ASSERT_NE(wallHit, hits.end());
    EXPECT_EQ(wallHit->car, car);
    // A low bar: 1200 kg losing just 1 m/s already makes 1200 N·s.
    EXPECT_GT(glm::length(wallHit->impulse), 1000.0f) << "N·s of a 1.2 t car stopping against a wall";
    EXPECT_NEAR(glm::length(wallHit->relativeVelocity), hitSpeed, hitSpeed * 0.3f);
}

TEST_F(TorqaCarTest, TheSceneManagerMakesTheCarThePlayersAndTheCameraFollowsIt) {
    engine::GameObject* camObject = world.CreateObject("Car Camera");
    camObject->AddComponent<engine::Camera>();
    auto* cam = camObject->AddComponent<Torqa_Camera>();
    auto* manager = world.CreateObject("Torqa")->AddComponent<Torqa_SceneManager>();
    // The camera was created before the manager, which must already hold it here although no frame
    // has run.
    ASSERT_EQ(Torqa_SceneManager::Instance(), manager);
    EXPECT_EQ(manager->activePlayerCamera.Get(), cam);
    Torqa_CarController* car = MakeCar(world, {3, 0.6f, 0});
    // The checks below show what the two flags ask for: no control for the player, but a running
    // engine.
    manager->RegisterPlayer(car, false, true);
    EXPECT_EQ(manager->activePlayerVehicle.Get(), car);
    EXPECT_EQ(cam->target.Get(), car);
    EXPECT_FALSE(car->canControl);
    EXPECT_TRUE(car->EngineRunning());
    world.RunFrames(2);
    // The default offsets put the camera 6 m behind and 2.2 m up, about 6.4 m away. Setting the
    // target places it there at once, so two frames are enough to stay under 8 m.
    EXPECT_LT(glm::distance(cam->GetTransform().Position(), car->GetTransform().Position()), 8.0f);
    EXPECT_EQ(car->GetGameObject().Tag(), "Torqa_Vehicle");
}

TEST_F(TorqaCarTest, AbsKeepsTheCarSteeringUnderFullBrakeAndTcsStopsWheelspin) {
    // Full brake at about 60 km/h while steering left: with ABS the wheels keep rolling and
    // the car turns; without it they lock and it slides on nearly straight.
    auto brakeTurn = [](bool abs) {
        Track t;
        engine::World& w = t.w;
        engine::ScriptedInput& input = t.input;
        Torqa_CarController* car = t.car;
        car->GetGameObject().GetComponent<Torqa_Stability>()->ABS = abs;
        car->StartEngine();
        input.Press(Key::W);
        while (car->speed < 60.0f) w.Advance(0.02, 0.02);
        input.Release(Key::W);
        const glm::vec3 start = car->GetTransform().Position();
        input.Press(Key::S);
        input.Press(Key::A);
        w.Advance(1.0, 0.02);
        // Sideways travel since the brake went on, so any drift from the run-up is left out.
        // Turning left makes it negative.
        return car->GetTransform().Position().x - start.x;
    };
    // Further left means a smaller x, so ABS has to win by more than half a metre: -2 against -1
    // passes, -1.3 against -1 does not.
    EXPECT_LT(brakeTurn(true), brakeTurn(false) - 0.5f) << "further left with ABS";

    // A drive far beyond the tyres' grip: TCS cuts it to the grip, without TCS the wheels spin.
    auto spins = [](bool tcs) {
        Track t;
        engine::World& w = t.w;
        engine::ScriptedInput& input = t.input;
        Torqa_CarController* car = t.car;
        car->GetGameObject().GetComponent<Torqa_Stability>()->TCS = tcs;
        car->Engine()->maxEngineTorque = 5000.0f;
        car->StartEngine();
        input.Press(Key::W);
        int sliding = 0;
        // Half a second from a standstill, counting one for each wheel that slides in each step.
        // With TCS not a single slide is allowed; without it more than 20 are expected.
        for (int i = 0; i < 25; ++i) {
            w.Advance(0.02, 0.02);
            for (engine::WheelCollider* wheel : car->AxleManager()->AllWheels()) sliding += wheel->IsSliding();
        }
        return sliding;
    };
    EXPECT_EQ(spins(true), 0);
    EXPECT_GT(spins(false), 20);
}

TEST_F(TorqaCarTest, TwoIdenticalDrivesEndBitIdentical) {
    auto run = [] {
        engine::testing::HeadlessWorld local{{.inMemoryPrefs = true}};
        engine::World& w = local.GetWorld();
        engine::ScriptedInput input(w.Input());
        MakeGround(w);
        // Dropped from slightly higher and driven off without settling first, so the landing is
        // part of what has to repeat exactly.
        Torqa_CarController* car = MakeCar(w, {0, 0.7f, 0});
        car->StartEngine();
        input.Press(Key::W);
        input.Press(Key::D);
        w.Advance(3.0, 0.02);
        input.Release(Key::D);
        input.Press(Key::A);
        w.Advance(2.0, 0.02);
        input.Release(Key::W);
        input.Press(Key::Space);
        w.Advance(2.0, 0.02);
        const engine::Transform& t = car->GetTransform();
        // Returned by value, because the world and its car are gone once the lambda ends.
        return std::pair(t.Position(), t.Rotation());
    };
    const auto a = run();
    const auto b = run();
    // Comparing bytes is stricter than comparing floats, where 0.0 equals -0.0. After 7 seconds,
    // or 350 steps, even a rounding difference in the last bit fails the test.
    EXPECT_EQ(std::memcmp(&a.first, &b.first, sizeof(a.first)), 0);
    EXPECT_EQ(std::memcmp(&a.second, &b.second, sizeof(a.second)), 0);
}

}  // namespace
}  // namespace game
