// Frame-loop costs of the core: update dispatch, routine resumes, event raises
// and scene loading, each beside a baseline that does the bare minimum.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/event/event.hpp"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 1.f; }
};

struct Counter : engine::Component {
    int n = 0;
    float speed = 1;
    std::string label;
    static void Describe(engine::TypeBuilder<Counter>& t) {
        t.Field("n", &Counter::n);
        t.Field("speed", &Counter::speed);
        t.Field("label", &Counter::label);
    }
};

struct Quiet {
    Quiet() { engine::SetConsoleLogging(false); }
} gQuiet;

// 10,000 components with an Update: the cost of one frame's update phase.
void BM_UpdateDispatch(benchmark::State& state) {
    engine::World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) world.CreateObject("s")->AddComponent<Spinner>();
    world.Frame(0.001);  // starts them
    for (auto _ : state) world.Frame(0.001);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000);

// Baseline: a bare loop of virtual calls over the same number of objects.
void BM_UpdateBaselineVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<engine::Component>> items;
    for (int i = 0; i < n; ++i) items.push_back(std::make_unique<Spinner>());
    for (auto _ : state) {
        for (auto& c : items) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UpdateBaselineVirtualLoop)->Arg(10000);

engine::Routine WaitForever(int& ticks) {
    for (;;) {
        co_await engine::NextFrame();
        ++ticks;
    }
}

// 10,000 routines each waiting one frame: one frame resumes all of them.
void BM_RoutinesResumeEachFrame(benchmark::State& state) {
    engine::World world;
    auto* owner = world.CreateObject("r")->AddComponent<Spinner>();
    int ticks = 0;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) owner->StartCoroutine(WaitForever(ticks));
    world.Frame(0.001);
    for (auto _ : state) world.Frame(0.001);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RoutinesResumeEachFrame)->Arg(10000);

void BM_EventRaise(benchmark::State& state) {
    engine::Event<int> ev;
    int sum = 0;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) ev.Add([&sum](int v) { sum += v; });
    for (auto _ : state) ev.Raise(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventRaise)->Arg(100);

// Baseline: calling the same listeners from a plain vector of std::function.
void BM_EventBaselineFunctionVector(benchmark::State& state) {
    std::vector<std::function<void(int)>> fns;
    int sum = 0;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) fns.emplace_back([&sum](int v) { sum += v; });
    for (auto _ : state)
        for (auto& f : fns) f(1);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EventBaselineFunctionVector)->Arg(100);

std::string MakeScene(int objects) {
    std::string s = "{\"objects\":[";
    for (int i = 1; i <= objects; ++i) {
        if (i > 1) s += ",";
        const int parent = i % 10 == 1 ? 0 : i - 1;
        s += "{\"id\":" + std::to_string(i) + ",\"name\":\"obj" + std::to_string(i) + "\",\"parent\":" +
             std::to_string(parent) + ",\"position\":{\"x\":1,\"y\":2,\"z\":3},\"components\":[{\"type\":\"Counter\"," +
             "\"fields\":{\"n\":" + std::to_string(i) + ",\"speed\":1.5,\"label\":\"part\"}}]}";
    }
    return s + "]}";
}

// Times loading `text` into a fresh world (parse, build, resolve, create); the
// world's making and teardown are not timed.
void TimeSceneLoads(benchmark::State& state, const std::string& text) {
    engine::ComponentTypes::Register<Counter>("Counter");
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        world->LoadSceneFromText(text, "Bench", engine::LoadSceneMode::Single);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}

// Loading a 2,000-object scene file.
void BM_SceneLoad2000(benchmark::State& state) { TimeSceneLoads(state, MakeScene(2000)); }
BENCHMARK(BM_SceneLoad2000)->Unit(benchmark::kMillisecond);

// A scene of `objects` objects with one component each: all roots (flat), or in
// chains of ten under a root (parented). Items are objects, so the per-object
// cost reads off directly and should stay flat from 1k to 100k.
std::string MakeSizedScene(int objects, bool flat) {
    std::string s = "{\"objects\":[";
    for (int i = 1; i <= objects; ++i) {
        if (i > 1) s += ",";
        const int parent = flat || i % 10 == 1 ? 0 : i - 1;
        s += "{\"id\":" + std::to_string(i) + ",\"parent\":" + std::to_string(parent) +
             ",\"components\":[{\"type\":\"Counter\",\"fields\":{\"n\":" + std::to_string(i) + "}}]}";
    }
    return s + "]}";
}

void SceneLoadSized(benchmark::State& state, bool flat) {
    TimeSceneLoads(state, MakeSizedScene(static_cast<int>(state.range(0)), flat));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Unloading: a single load of an empty scene destroys every object of the big one.
void SceneUnloadSized(benchmark::State& state, bool flat) {
    engine::ComponentTypes::Register<Counter>("Counter");
    const std::string text = MakeSizedScene(static_cast<int>(state.range(0)), flat);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        world->LoadSceneFromText(text, "Bench", engine::LoadSceneMode::Single);
        state.ResumeTiming();
        world->LoadSceneFromText("{\"objects\":[]}", "Empty", engine::LoadSceneMode::Single);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SceneLoadFlat(benchmark::State& state) { SceneLoadSized(state, true); }
void BM_SceneLoadParented(benchmark::State& state) { SceneLoadSized(state, false); }
void BM_SceneUnloadFlat(benchmark::State& state) { SceneUnloadSized(state, true); }
void BM_SceneUnloadParented(benchmark::State& state) { SceneUnloadSized(state, false); }
BENCHMARK(BM_SceneLoadFlat)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadParented)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUnloadFlat)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneUnloadParented)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
