// A 60-part car: built from its template, given breakdowns and restored from a
// saved fitting, against building the same car alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cars/catalogue/cars_data.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/register/engine_components.hpp"
#include "frame/game_components.hpp"

namespace {

constexpr int kParts = 60;
constexpr int kBoltedParts = 20;
constexpr int kBoltsPerPart = 4;

std::string PartId(int i) { return "part_" + std::to_string(i); }

// A car as the templates are made: the root with its selector, then every part
// with a mesh and a material; a third of the parts carry four bolts each.
std::string SixtyPartTemplate() {
    std::string objects =
        R"({"id": 1, "name": "Bench Car", "components": [{"type": "CarSelector"}]}, {"id": 2, "name": "Layer", "parent": 1})";
    int next = 10;
    for (int i = 0; i < kParts; ++i) {
        const int part = next++;
        const bool bolted = i < kBoltedParts;
        std::string bolts;
        std::string children;
        for (int b = 0; bolted && b < kBoltsPerPart; ++b) {
            const int boltObj = next++, boltComp = next++, view = next++;
            bolts += (b ? "," : "") + std::string(R"({"ref": )") + std::to_string(boltComp) + "}";
            children += R"(, {"id": )" + std::to_string(boltObj) + R"(, "name": "Bolt", "parent": )" +
                        std::to_string(part) + R"(, "components": [{"id": )" + std::to_string(boltComp) +
                        R"(, "type": "Bolt", "fields": {"boltView": {"ref": )" + std::to_string(view) +
                        R"(}}}, {"type": "BoxCollider"}]}, {"id": )" + std::to_string(view) +
                        R"(, "name": "View", "parent": )" + std::to_string(boltObj) + "}";
        }
        objects += R"(, {"id": )" + std::to_string(part) + R"(, "name": ")" + PartId(i) +
                   R"(", "parent": 2, "components": [{"type": "DetailView", "fields": {"CrashMaterial": "crash",
                   "DetailData": {"Detail": ")" +
                   PartId(i) + R"(", "baseMesh": "Cube", "baseMaterial": "paint"}, "Dismantling": )" +
                   (bolted ? "1" : "0") + R"(, "CountBolt": )" + (bolted ? std::to_string(kBoltsPerPart) : "-1") +
                   R"(, "changedMesh": true, "bolts": [)" + bolts +
                   R"(]}}, {"type": "MeshFilter", "fields": {"mesh": "Cube"}}, {"type": "MeshRenderer", "fields": {"materials": ["paint"]}}]})" +
                   children;
    }
    return "{\"objects\": [" + objects + "]}";
}

struct BenchWorld {
    BenchWorld() {
        engine::SetConsoleLogging(false);
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        world.GetContent().AddText("templates/bench_car.json", SixtyPartTemplate());
        for (int i = 0; i < kParts; i += 3) {
            breakdowns.emplace_back(PartId(i), i % 2 ? game::EBreak::Repair : game::EBreak::Replacement, i % 9 == 0);
        }
        // The saved fitting: one car built, damaged and saved once.
        game::CarSelector* car = Build();
        car->ApplyBreakdowns(breakdowns);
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
