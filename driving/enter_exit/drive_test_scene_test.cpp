/*
 * Plays one full drive in the real DriveTest scene through simulated keys, mouse and pointer
 * events: walk, aim at the car, get in, accelerate, brake and get out. The steps build on each
 * other, since each starts where the last one left the player and the car. A failure early on
 * therefore tends to show up again further down.
 */
#include <gtest/gtest.h>

#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"

#include "driving/overlay/minimap_renderer.hpp"
#include "driving/overlay/waypoint_world_marker.hpp"
#include "driving/overlay/zentrovis.hpp"
#include "driving/player/first_person_player.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "driving/vehicle/torqa_mobile_button.hpp"
#include "engine/ui/pointer_event_data.hpp"
#include "engine/base/log.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/register/engine_components.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"

namespace game {
namespace {

// The driving test ground of the build list, as the executable starts it.
TEST(DriveTestScene, ThePlayerWalksGetsInWithEDrivesAndGetsOutWithF) {
    // Both sets of component types are registered before the scene is loaded, since its objects
    // are built from them.
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    engine::testing::HeadlessWorld hw{{.realContent = true, .inMemoryPrefs = true}};
    engine::World& world = hw.GetWorld();
    world.Input().SetScreenSize({1280, 720});
    engine::LogCapture log;
    // When loading fails, the last log entry is printed as the reason, or an empty text when
    // nothing was logged.
    ASSERT_TRUE(world.LoadScene("DriveTest")) << (log.Entries().empty() ? std::string() : log.Entries().back().text);
    world.Advance(1.0, 0.02);
    // The capture was opened before loading, so these two counts cover the load as well as the
    // first second of play.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    auto* player = world.FindObjectOfType<FirstPersonPlayer>();
    auto* car = world.FindObjectOfType<Torqa_CarController>();
    auto* kit = world.FindObjectOfType<Kobal_EnterExitPlayer>();
    auto* map = world.FindObjectOfType<MinimapRenderer>();
    ASSERT_TRUE(player && car && kit && map);
    EXPECT_FALSE(car->canControl) << "the car waits while the player walks";
    auto* goal = world.FindObjectOfType<WaypointWorldMarker>();
    ASSERT_NE(goal, nullptr);
    EXPECT_NE(world.FindObjectOfType<Zentrovis>()->MarkerOf(*goal), nullptr) << "the goal's marker is on screen";

    engine::ScriptedInput keys(world.Input());
    const glm::vec3 start = player->GetTransform().Position();
    keys.Press(engine::Key::D);
    world.Advance(1.0, 0.02);
    keys.Release(engine::Key::D);
    // One second of holding D has to carry the player more than 3 units along x.
    EXPECT_GT(player->GetTransform().Position().x - start.x, 3.0f);

    // Back behind the car, a few steps towards it, and a look down at its tail.
    keys.Press(engine::Key::A);
    world.Advance(1.0, 0.02);
    keys.Release(engine::Key::A);
    keys.Press(engine::Key::W);
    world.Advance(1.0, 0.02);
    keys.Release(engine::Key::W);
    keys.PressMouse(1);
    keys.MoveMouseBy({0, -100});
    world.Advance(0.02, 0.02);
    keys.ReleaseMouse(1);
    world.Advance(0.1, 0.02);
    // The E key acts on targetVehicle, so aiming is asserted first; otherwise a missed look would
    // read as a broken entry.
    ASSERT_NE(kit->targetVehicle.Get(), nullptr) << "the car is aimed at";
    keys.Tap(engine::Key::E);
    world.Advance(0.1, 0.02);
    ASSERT_NE(kit->inVehicle.Get(), nullptr);
    EXPECT_TRUE(car->EngineRunning());
    EXPECT_FALSE(player->GetGameObject().ActiveSelf());
    EXPECT_LT(glm::distance(map->target->Position(), car->GetTransform().Position()), 0.1f)
        << "the map follows the car";
    keys.Press(engine::Key::W);
    world.Advance(3.0, 0.02);
    keys.Release(engine::Key::W);
    EXPECT_GT(car->speed, 20.0f);

    // The on-screen brake pedal, shown in the car, stops it as the key does.
    Torqa_MobileButton* brake = nullptr;
    // Several on-screen buttons share this component type and differ by their button text.
    for (auto* b : world.FindObjectsOfType<Torqa_MobileButton>())
        if (b->button == "Brake") brake = b;
    ASSERT_NE(brake, nullptr);
    EXPECT_TRUE(brake->GetGameObject().ActiveInHierarchy());
    engine::PointerEventData press;
    const float before = car->speed;
    brake->OnPointerDown(press);
    world.Advance(0.6, 0.02);
    EXPECT_LT(car->speed, before - 10.0f);
    brake->OnPointerUp(press);

    // The pedal is already released; the car gets three more seconds to lose speed, because
    // getting out is refused above a speed limit.
    world.Advance(3.0, 0.02);
    keys.Tap(engine::Key::F);
    world.Advance(0.1, 0.02);
    EXPECT_EQ(kit->inVehicle.Get(), nullptr);
    EXPECT_TRUE(player->GetGameObject().ActiveSelf());
    EXPECT_FALSE(car->EngineRunning());
    EXPECT_FALSE(brake->GetGameObject().ActiveInHierarchy()) << "the car's controls hide on foot";
}

}  // namespace
}  // namespace game
