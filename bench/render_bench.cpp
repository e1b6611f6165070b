// Costs of the render data a front end walks every frame: camera projections,
// the main-camera lookup, joining and leaving the renderer list, walking it,
// and the particle simulation.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_system.hpp"

namespace {

struct Quiet {
    Quiet() { engine::SetConsoleLogging(false); }
} gQuiet;

// 1,000 points to screen and back through one perspective camera.
void BM_CameraProjectRoundTrip(benchmark::State& state) {
    engine::World world;
    auto* cam = world.CreateObject("cam")->AddComponent<engine::Camera>();
    cam->GetTransform().SetEulerAngles({10, 30, 0});
    std::vector<glm::vec3> points;
    for (int i = 0; i < 1000; ++i) points.emplace_back(i % 10, (i / 10) % 10, 5 + i % 37);
    for (auto _ : state) {
        glm::vec3 sum(0);
        for (const auto& p : points) sum += cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CameraProjectRoundTrip);

// Camera::Main with 16 cameras, the tagged one enabled last.
void BM_CameraMain(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 15; ++i) world.CreateObject("cam")->AddComponent<engine::Camera>();
    world.CreateObject("main")->SetTag("MainCamera");
    world.Find("main")->AddComponent<engine::Camera>();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::Main(world));
}
BENCHMARK(BM_CameraMain);

// 10,000 renderers listed; 1,000 of them disabled and enabled again per iteration.
void BM_RendererToggle(benchmark::State& state) {
    engine::World world;
    std::vector<engine::MeshRenderer*> renderers;
    for (int i = 0; i < 10000; ++i) {
        auto* go = world.CreateObject("r");
        go->AddComponent<engine::MeshFilter>()->SetMeshName("Cube");
        renderers.push_back(go->AddComponent<engine::MeshRenderer>());
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) renderers[static_cast<std::size_t>(i * 7)]->SetEnabled(false);
        for (int i = 0; i < 1000; ++i) renderers[static_cast<std::size_t>(i * 7)]->SetEnabled(true);
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_RendererToggle);

// A front end's walk over 10,000 mesh renderers, reading each world box.
void BM_RendererWalkBounds(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) {
        auto* go = world.CreateObject("r");
        go->GetTransform().SetPosition({i % 100, 0, i / 100});
        go->AddComponent<engine::MeshFilter>()->SetMeshName("Cube");
        go->AddComponent<engine::MeshRenderer>();
    }
    auto& system = engine::RenderSystem::Of(world);
    for (auto _ : state) {
        float x = 0;
        system.renderers.ForEach([&](engine::Renderer& r) { x += r.Bounds().center.x; });
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RendererWalkBounds);

// 100 looping systems at their steady state of about 1,000 particles each, one 60 Hz frame.
void BM_ParticleFrame(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 100; ++i) {
        auto* p = world.CreateObject("fx")->AddComponent<engine::ParticleSystem>();
        p->emissionRate = 500;
        p->startLifetime = 2;
        p->maxParticles = 2000;
    }
    world.Advance(2.5);
    for (auto _ : state) world.Frame(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ParticleFrame);

}  // namespace
