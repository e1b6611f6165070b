// The world save seats the restored player in his car through the enter-and-exit kit.
#include <gtest/gtest.h>

#include "cars/owned/owned_car_component.hpp"
#include "driving/enter_exit/kobal_enter_exit_player.hpp"
#include "driving/enter_exit/kobal_enter_exit_vehicle.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/game_components.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"
#include "frame/persistence/vehicle_seat_hooks.hpp"

namespace game {
namespace {

// The enter-and-exit component sits on the child object "Door" (parent 1), not on the car root, so
// the tests reach it through the car's children. The CarKey_OwnedCar value "volga" is checked
// again after the restart, to show that the car comes back with its own fields.
constexpr const char* kCarTemplate = R"({"objects": [{"id": 1, "name": "Owned Car", "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "Torqa_CarController"},
    {"type": "OwnedCarComponent", "fields": {"CarKey_OwnedCar": "volga"}}]},
  {"id": 2, "name": "Door", "parent": 1, "components": [{"type": "Kobal_EnterExitVehicle"}]}]})";

struct Town {
    UnifiedSaveLoadManager* save = nullptr;
    Kobal_EnterExitPlayer* player = nullptr;
    engine::GameObject* carTemplate = nullptr;
};

// Run once for each session, since a restart leaves no objects of the old world to use. Both
// sessions must fill prefabList in the same way: the car's DynamicInstance stores only an index
// into it.
Town Build(engine::World& w) {
    RegisterGameComponents();
    Town t;
    engine::Scene scene = w.CreateScene("Town");
    w.SetActiveScene(scene);
    t.carTemplate = w.GetContent().LoadTemplate("seat_test_car");
    t.player = w.CreateObject("Player", scene)->AddComponent<Kobal_EnterExitPlayer>();
    t.save = w.CreateObject("WorldSave", scene)->AddComponent<UnifiedSaveLoadManager>();
    t.save->Character = &t.player->GetGameObject();
    t.save->prefabList.push_back(t.carTemplate);
    return t;
}

TEST(VehicleSeatHooks, TheRestoredPlayerSitsInHisRestoredCarOnceAndItIsHisToDrive) {
    engine::testing::HeadlessWorld hw;
    hw.AddFile("templates/seat_test_car.json", kCarTemplate);
    std::string carId;
    {
        engine::World& w = hw.GetWorld();
        Town t = Build(w);
        // The save needs some frames to finish starting up; the car is made only after that, so it
        // counts as something added during play.
        w.RunFrames(3);
        ASSERT_TRUE(t.save->StartUpDone());
        engine::GameObject* car = w.Instantiate(*t.carTemplate);
        car->AddComponent<UniqueID>()->RefreshID();
        // Index 0 is the template that Build pushed into prefabList.
        car->AddComponent<DynamicInstance>()->prefabIndex = 0;
        // The id is copied into a string outside this block because it is the one thing that links
        // the car before the restart to the car after it.
        carId = car->GetComponent<UniqueID>()->ID();
        w.RunFrames(1);
        t.player->GetIn(car->GetComponentInChildren<Kobal_EnterExitVehicle>());
        ASSERT_TRUE(car->GetComponent<Torqa_CarController>()->playerControl);
        EXPECT_EQ(VehicleSeatHooks::Of(w).CarOf(t.player->GetGameObject()), car);
    }
    engine::World& w = hw.Restart();  // quitting saves the world
    Town t = Build(w);
    int entered = 0;
    // Added before the first frames run, so that an entry made while the world is being restored
    // is counted too.
    Kobal_EnterExitPlayer::OnKobalPlayerEnteredAVehicle().Add(
        [&](Kobal_EnterExitPlayer*, Kobal_EnterExitVehicle*) { ++entered; });
    w.RunFrames(3);
    engine::GameObject* car = nullptr;
    // The remade car is a new object, so it is looked up by its saved id and not by an old
    // pointer.
    w.ForEachObject([&](engine::GameObject& go) {
        if (auto* uid = go.GetComponent<UniqueID>(); uid && uid->ID() == carId) car = &go;
    });
    ASSERT_NE(car, nullptr) << "the car is made again";
    EXPECT_EQ(car->GetComponent<OwnedCarComponent>()->CarKey_OwnedCar, "volga");
    engine::Transform* door = car->GetTransform().Find("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(t.player->inVehicle.Get(), door->GetGameObject().GetComponent<Kobal_EnterExitVehicle>());
    EXPECT_TRUE(car->GetComponent<Torqa_CarController>()->playerControl);
    EXPECT_EQ(entered, 1);
    // Two more seconds give a repeated seating the chance to show up in the count.
    w.Advance(2.0);
    EXPECT_EQ(entered, 1) << "not seated a second time";
}

// Covers the answers for plain objects: no value, false or null, with no failure.
TEST(VehicleSeatHooks, WithoutACarControllerOrKitTheHooksReadOnFootAndRefuseASeat) {
    engine::testing::HeadlessWorld hw;
    RegisterGameComponents();
    engine::World& w = hw.GetWorld();
    engine::GameObject* crate = w.CreateObject("Crate");
    engine::GameObject* walker = w.CreateObject("Walker");
    const VehicleSeatHooks& hooks = VehicleSeatHooks::Of(w);
    EXPECT_FALSE(hooks.PlayerControlOf(*crate).has_value());
    EXPECT_FALSE(hooks.CanSeat(*crate));
    EXPECT_EQ(hooks.CarOf(*walker), nullptr);
    EXPECT_EQ(hooks.Player(w), nullptr);
    auto* player = walker->AddComponent<Kobal_EnterExitPlayer>();
    EXPECT_EQ(hooks.Player(w), walker);
    // A true result tells only that a hook answered the call, not that the player now sits in
    // something, so inVehicle is checked apart from it.
    EXPECT_TRUE(hooks.Seat(*walker, *crate)) << "the hook is set";
    EXPECT_EQ(player->inVehicle.Get(), nullptr) << "but a crate has no seat";
}

}  // namespace
}  // namespace game
