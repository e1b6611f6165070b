// Driving and walking: twenty cars on raycast wheels driven through their
// controllers, against the same twenty bodies standing on the ground without
// wheels; and one step of the walking player's motor.
#include <benchmark/benchmark.h>

#include <vector>

#include "driving/vehicle/test_car.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/firstperson/first_person_motor.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/rigidbody.hpp"

namespace {

using namespace engine;

// One frame of one 0.02 s physics step per iteration; 1,000 of them, all twenty cars at
// full throttle on a circle (every controller takes the keyboard).
void BM_TwentyCarsDriving(benchmark::State& state) {
    World w;
    game::testing::MakeGround(w, glm::quat(1, 0, 0, 0), 2000.0f);
    std::vector<game::Torqa_CarController*> cars;
    for (int i = 0; i < 20; ++i)
        cars.push_back(game::testing::MakeCar(w, {float(i % 5) * 40.0f - 80.0f, 0.6f, float(i / 5) * 40.0f - 60.0f}));
    w.Advance(1.0, 0.02);
    for (auto* car : cars) car->StartEngine();
    ScriptedInput keys(w.Input());
    keys.Press(Key::W);
    keys.Press(Key::D);
    for (auto _ : state) w.Frame(0.02);
    state.counters["km/h"] = cars.front()->speed;
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TwentyCarsDriving)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// The baseline: the same twenty car bodies resting on their boxes, kept awake.
void BM_TwentyBodiesWithoutWheels(benchmark::State& state) {
    World w;
    game::testing::MakeGround(w, glm::quat(1, 0, 0, 0), 2000.0f);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = w.CreateObject("Body");
        go->GetTransform().SetPosition({float(i % 5) * 40.0f - 80.0f, 0.3f, float(i / 5) * 40.0f - 60.0f});
        go->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
        bodies.push_back(go->AddComponent<Rigidbody>());
        bodies.back()->SetMass(1200.0f);
    }
    w.Advance(1.0, 0.02);
    for (auto _ : state) {
        for (Rigidbody* rb : bodies) rb->WakeUp();
        w.Frame(0.02);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TwentyBodiesWithoutWheels)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// One walking step of the player's motor on a floor by a wall (the sweeps, the step-up
// pass and the landing), as the on-foot player makes once per frame.
void BM_PlayerMotorStep(benchmark::State& state) {
    World w;
    GameObject* floor = w.CreateObject("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    GameObject* go = w.CreateObject("Player");
    go->GetTransform().SetPosition({0, 0.05f, 0});
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetRadius(0.35f);
    cc->SetHeight(1.8f);
    cc->SetCenter({0, 0.9f, 0});
    FirstPersonMotor motor;
    for (int i = 0; i < 20; ++i) motor.Step(*cc, nullptr, {0, 0}, {0, 0}, {0, -9.81f, 0}, 0.02f);
    float turn = 0.5f;
    for (auto _ : state) {
        motor.Step(*cc, nullptr, {0.3f, 1.0f}, {turn, 0.0f}, {0, -9.81f, 0}, 1.0f / 60.0f);
        turn = -turn;
    }
}
BENCHMARK(BM_PlayerMotorStep)->Unit(benchmark::kMicrosecond);

}  // namespace
