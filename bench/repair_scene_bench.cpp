// Opening the repair scene (the content's layout) over a garage scene for an
// order on a 60-part car, until the scene's first frame has run; against the
// same frames of the garage alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/sixty_part_car.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "frame/game_components.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/scene_flow/send_add_scene.hpp"
#include "orders/model/order.hpp"

namespace {

using bench::kParts;
using bench::PartId;
constexpr double kFrame = 1.0 / 60.0;

struct RepairBench {
    RepairBench() : world(Options()) {
        engine::SetConsoleLogging(false);
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::Content& content = world.GetContent();
        content.AddText("templates/bench_car.json", bench::SixtyPartTemplate(false));
        content.AddText("resources/CarsData.json",
                        R"({"carEntries": [{"CarTypeP": 1, "KeyCar": "bench", "ShopPrefab": "bench_car"}]})");
        content.AddText("scenes/BenchGarage.json",
                        R"({"objects": [{"name": "Station", "components": [{"type": "TuningManager"}]}]})");
        world.LoadScene("scenes/BenchGarage.json");
        world.Frame(kFrame);
        controller = game::AdaptiveSceneController::GetOrCreate();
        std::vector<game::Detail> breakdowns;
        for (int i = 0; i < kParts; i += 3)
            breakdowns.emplace_back(PartId(i), i % 2 ? game::EBreak::Repair : game::EBreak::Replacement, i % 9 == 0);
        order = std::make_shared<game::Order>(3, "bench", "", std::move(breakdowns), game::CarTypeEnum::BMW);
        // One opening first, so the timed ones find the content's assets cached as the game would.
        Open();
        Close();
    }

    static engine::WorldOptions Options() {
        engine::WorldOptions options;
        options.contentDir = GARAGE_BENCH_CONTENT_DIR;
        return options;
    }

    void Open() {
        controller->LoadAdaptiveScene("Repair", game::SendAddScene{"bench", false, order, nullptr}, false);
        world.Frame(kFrame);  // the scene arrives, is built, injected, created, initialized and started
    }

    void Close() {
        controller->CloseAdaptiveScene(false);
        world.Frame(kFrame);
        world.Frame(kFrame);
    }

    engine::World world;
    game::AdaptiveSceneController* controller = nullptr;
    std::shared_ptr<game::Order> order;
};

void BM_RepairSceneOpen60Parts(benchmark::State& state) {
    RepairBench bench;
    for (auto _ : state) {
        bench.Open();
        state.PauseTiming();
        if (!bench.world.GetSceneByName("Repair").IsLoaded() || game::LoadCarOrder::Details().size() != kParts)
            state.SkipWithError("the repair scene did not open with its car");
        bench.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RepairSceneOpen60Parts)->Unit(benchmark::kMillisecond);

void BM_RepairSceneBaselineGarageFrame(benchmark::State& state) {
    RepairBench bench;
    for (auto _ : state) bench.world.Frame(kFrame);
}
BENCHMARK(BM_RepairSceneBaselineGarageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
