// The shipped garage world headless (no renderer): one frame of every
// component of the scene with the player walking, and a cold start from a new
// world to the first frame of the garage.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/input/key.hpp"
#include "engine/register/engine_components.hpp"
#include "frame/game_components.hpp"
#include "frame/scene_flow/load_time_hooks.hpp"

namespace {

std::filesystem::path TempDataDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "garage-bench-XXXXXX").string();
    return mkdtemp(tmpl.data()) ? std::filesystem::path(tmpl) : std::filesystem::path();
}

std::unique_ptr<engine::World> NewWorld(const std::filesystem::path& dataDir) {
    engine::WorldOptions o;
    o.contentDir = GARAGE_BENCH_CONTENT_DIR;
    o.dataDir = dataDir;
    auto world = std::make_unique<engine::World>(std::move(o));
    world->Input().SetScreenSize({1280, 720});
    return world;
}

void RegisterOnce() {
    static const bool done = [] {
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::SetConsoleLogging(false);
        return true;
    }();
    (void)done;
}

// One frame of the garage a few seconds in: the world save has loaded, the
// tutorial has entered its stage, the clock runs and the player walks forward.
void BM_GarageSceneFrame(benchmark::State& state) {
    RegisterOnce();
    const auto dataDir = TempDataDir();
    {
        auto world = NewWorld(dataDir);
        if (!world->LoadScene("Garage")) {
            state.SkipWithError("no Garage scene in the build list");
            return;
        }
        world->Advance(3.0);
        world->Input().OnKeyDown(engine::Key::W);
        world->Advance(0.5);
        for (auto _ : state) world->Frame(1.0 / 60.0);
        world->Input().OnKeyUp(engine::Key::W);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_GarageSceneFrame)->Unit(benchmark::kMicrosecond);

// A new world (a first launch's empty data folder) to the garage's first frame.
void BM_GarageColdStart(benchmark::State& state) {
    RegisterOnce();
    for (auto _ : state) {
        const auto dataDir = TempDataDir();
        {
            auto world = NewWorld(dataDir);
            game::RunLoadTimeHooks(*world);
            world->LoadScene("Garage");
            world->Frame(1.0 / 60.0);
            benchmark::DoNotOptimize(world->GetActiveScene().Name());
            state.PauseTiming();
        }
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GarageColdStart)->Unit(benchmark::kMillisecond);

}  // namespace
