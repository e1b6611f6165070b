// A 60-part car: built from its template, given breakdowns and restored from a
// saved fitting, against building the same car alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/sixty_part_car.hpp"
#include "cars/catalogue/cars_data.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "frame/game_components.hpp"

namespace {

using bench::kParts;
using bench::PartId;

// Times making a car from a template in a live engine world, with and without the breakdown and
// restore steps that follow. BenchWorld does the untimed setup: it registers component types, adds
// the template text and leaves one damaged car's fitting saved for the timed loop to load. Both
// benchmarks build through the same helper and destroy each car with the clock paused, so the gap
// between them is the cost of the two extra steps.
struct BenchWorld {
    BenchWorld() {
        engine::SetConsoleLogging(false);
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        world.GetContent().AddText("templates/bench_car.json", bench::SixtyPartTemplate(true));
        // Every third part breaks, with the cases mixed: part 0 is a Replacement with a true flag,
        // 3 a Repair with false, 6 a Replacement with false, 9 a Repair with true.
        for (int i = 0; i < kParts; i += 3) {
            breakdowns.emplace_back(PartId(i), i % 2 ? game::EBreak::Repair : game::EBreak::Replacement, i % 9 == 0);
        }
        // The saved fitting: one car built, damaged and saved once.
        game::CarSelector* car = Build();
        car->ApplyBreakdowns(breakdowns);
        // This key must match the one the timed loop passes to LoadDetails_OwnedCar.
        car->SaveDetails("bench-car");
        world.Destroy(&car->GetGameObject());
        world.Frame(1.0 / 60.0);
    }

    game::CarSelector* Build() {
        engine::GameObject* tmpl = game::LoadCarTemplate(world.GetContent(), "bench_car");
        return world.Instantiate(*tmpl)->GetComponent<game::CarSelector>();
    }

    engine::World world;
    std::vector<game::Detail> breakdowns;
};

void BM_CarBuildBreakdownsAndRestore(benchmark::State& state) {
    BenchWorld bench;
    for (auto _ : state) {
        game::CarSelector* car = bench.Build();
        car->ApplyBreakdowns(bench.breakdowns);
        car->LoadDetails_OwnedCar("bench-car");
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        bench.world.Destroy(&car->GetGameObject());
        bench.world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CarBuildBreakdownsAndRestore)->Unit(benchmark::kMicrosecond);

void BM_CarBuildOnly(benchmark::State& state) {
    BenchWorld bench;
    for (auto _ : state) {
        game::CarSelector* car = bench.Build();
        benchmark::DoNotOptimize(car);
        state.PauseTiming();
        bench.world.Destroy(&car->GetGameObject());
        bench.world.Frame(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CarBuildOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
