// Costs of the scene container: resolving a made single (here and through the
// parent), building a presenter with its dependencies, and installing and
// injecting a scene of 500 components.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_components.hpp"
#include "engine/di/di_container.hpp"
#include "engine/di/di_system.hpp"
#include "engine/di/scene_context.hpp"

namespace {

// Measures the dependency container at three scales: repeated lookups, a whole container's life,
// and a scene load that installs bindings and injects components. The same small graph serves
// throughout: Presenter needs a Model and a Service, so asking for it brings in both. A global
// object turns console logging off during static initialization, before main runs the benchmarks.
struct Quiet {
    Quiet() { engine::SetConsoleLogging(false); }
} gQuiet;

struct Model {
    int n = 1;
};
struct Service {
    int n = 2;
};
// The types in the Inject alias stand in the same order as the constructor's parameters; change
// the two together.
struct Presenter final : engine::IInitializable {
    using Inject = engine::DiDeps<Model, Service>;
    Presenter(Model* m, Service* s) : model(m), service(s) {}
    void Initialize() override {}
    Model* model;
    Service* service;
};

void BM_ResolveSingle(benchmark::State& state) {
    engine::World world;
    engine::DiContainer c(world, engine::Scene());
    c.Bind<Model>().AsSingle();
    c.Bind<Service>().AsSingle();
    c.Bind<Presenter>().AsSingle();
    // Makes the presenter before the clock starts, so the loop times only lookups of an existing
    // single.
    c.Resolve<Presenter>();
    for (auto _ : state) benchmark::DoNotOptimize(c.Resolve<Presenter>());
}
BENCHMARK(BM_ResolveSingle);

void BM_ResolveThroughParent(benchmark::State& state) {
    engine::World world;
    engine::DiContainer parent(world, engine::Scene());
    parent.Bind<Model>().AsSingle();
    engine::DiContainer child(world, engine::Scene(), &parent);
    // Twenty Service bindings fill the child without offering a Model, so the request still has to
    // be answered by the parent.
    for (int i = 0; i < 20; ++i) child.Bind<Service>().AsSingle();
    for (auto _ : state) benchmark::DoNotOptimize(child.Resolve<Model>());
}
BENCHMARK(BM_ResolveThroughParent);

// A fresh container per iteration: bind three, build the presenter and its two dependencies.
void BM_BuildPresenter(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        // Binding, building and the container's destruction all fall inside the timing; only the
        // world is shared between iterations.
        engine::DiContainer c(world, engine::Scene());
        c.Bind<Model>().AsSingle();
        c.Bind<Service>().AsSingle();
        c.BindInterfacesAndSelfTo<Presenter, engine::IInitializable>().AsSingle();
        c.InitializeAll();
        benchmark::DoNotOptimize(c.Resolve<Presenter>());
    }
}
BENCHMARK(BM_BuildPresenter);

struct BenchCell : engine::Component, engine::IInjectable {
    Presenter* presenter = nullptr;
    void Inject(engine::DiContainer& c) override { presenter = c.Resolve<Presenter>(); }
};
struct BenchInstaller : engine::Installer {
    void InstallBindings(engine::DiContainer& c) override {
        c.Bind<Model>().AsSingle();
        c.Bind<Service>().AsSingle();
        c.BindInterfacesAndSelfTo<Presenter, engine::IInitializable>().AsSingle();
    }
};

// Loads a scene of a context and 500 injected cells: the load itself is the cost.
void BM_LoadInjectedScene(benchmark::State& state) {
    engine::RegisterDiComponents();
    engine::ComponentTypes::Register<BenchCell>("BenchCell");
    engine::ComponentTypes::Register<BenchInstaller>("BenchInstaller");
    // The context's installer reference 2 points at the BenchInstaller component with id 2 on the
    // same object. Type names here must match the strings registered above.
    std::string text = R"({"objects": [{"id": 1, "name": "Context", "components": [
        {"type": "SceneContext", "fields": {"installers": [{"ref": 2}]}}, {"id": 2, "type": "BenchInstaller"}]})";
    for (int i = 0; i < 500; ++i) text += R"(, {"name": "Cell", "components": [{"type": "BenchCell"}]})";
    text += "]}";
    engine::World world;
    // Single mode replaces the loaded scene, so from the second iteration on the time also covers
    // unloading the previous 501 objects.
    for (auto _ : state) world.LoadSceneFromText(text, "Bench", engine::LoadSceneMode::Single);
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadInjectedScene);

}  // namespace
