// The crosshair's per-frame work: one ray from the screen centre and the
// target lookup on the hit collider's object, looking at a target and at nothing.
#include <benchmark/benchmark.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "frame/interface/input_callback.hpp"

namespace {

class BenchTarget final : public game::ITarget {};

void BM_CrosshairFrame(benchmark::State& state) {
    const bool onTarget = state.range(0) != 0;
    engine::World world;
    engine::GameObject* cam = world.CreateObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // Scenery around the line of sight, so the ray has something to reject.
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* box = world.CreateObject("Box");
        box->GetTransform().SetPosition({static_cast<float>(i % 10) * 2.f - 9.f, 2.f + static_cast<float>(i / 10), 4.f});
        box->AddComponent<engine::BoxCollider>();
    }
    engine::GameObject* target = world.CreateObject("Target");
    target->GetTransform().SetPosition({0.f, 0.f, onTarget ? 3.f : 30.f});
    target->AddComponent<engine::BoxCollider>();
    target->AddComponent<BenchTarget>();
    auto* crosshair = world.CreateObject("Crosshair")->AddComponent<game::InputCallback>();
    int selects = 0;
    game::InputCallback::SelectPointer().Add([&](game::ITarget*) { ++selects; });
    world.RunFrames(2);
    for (auto _ : state) {
        crosshair->Update();
        benchmark::DoNotOptimize(crosshair->CurrentTarget());
    }
    benchmark::DoNotOptimize(selects);
    game::InputCallback::SelectPointer().Clear();
}
BENCHMARK(BM_CrosshairFrame)->Arg(1)->Arg(0);

}  // namespace
