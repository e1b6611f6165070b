// World save cost: saving and loading a scene of 2,000 static and 200 dynamic
// objects (target: under 20 ms each), against writing the same records as one
// file without walking the scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cars/owned/owned_car_component.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/save/test_temp_dir.hpp"
#include "frame/persistence/dynamic_instance.hpp"
#include "frame/persistence/saveable_item.hpp"
#include "frame/persistence/unified_save_load_manager.hpp"
#include "frame/persistence/unique_id.hpp"

namespace {

// Both counts also size the whole-file baseline, which writes 2,000 + 200 = 2,200 records; change
// them here and the benchmarks stay comparable, though their names still carry the old figures.
constexpr int kStatic = 2'000;
constexpr int kDynamic = 200;

// Builds the scene that the save and load benchmarks share. The directory is declared before the
// world, so it is destroyed after it and outlives anything the world does while shutting down.
struct SavedWorld {
    engine::testing::TestTempDir dir;
    std::unique_ptr<engine::World> world;
    game::UnifiedSaveLoadManager* manager = nullptr;

    SavedWorld() {
        // These are the three component types that the dynamic copies carry, registered by name
        // before any object is made.
        engine::ComponentTypes::Register<game::OwnedCarComponent>("OwnedCarComponent");
        engine::ComponentTypes::Register<game::UniqueID>("UniqueID");
        engine::ComponentTypes::Register<game::DynamicInstance>("DynamicInstance");
        engine::WorldOptions options;
        options.dataDir = dir.Path();
        world = std::make_unique<engine::World>(std::move(options));
        engine::World& w = *world;
        engine::Scene scene = w.CreateScene("Town");
        w.SetActiveScene(scene);
        engine::GameObject* car = w.CreateObject("Car", scene);
        car->AddComponent<game::OwnedCarComponent>();
        manager = w.CreateObject("WorldSave", scene)->AddComponent<game::UnifiedSaveLoadManager>();
        // The car becomes entry 0 of the prefab list, the index that each dynamic copy stores in
        // prefabIndex below. Putting another prefab ahead of it would make the copies name the
        // wrong one.
        manager->prefabList.push_back(car);
        // Shelves of ten items, as a town's placed props are grouped.
        engine::GameObject* shelf = nullptr;
        for (int i = 0; i < kStatic; ++i) {
            engine::GameObject* go = w.CreateObject("Prop", scene);
            go->AddComponent<game::SaveableItem>();
            go->AddComponent<game::UniqueID>()->id = "prop-" + std::to_string(i);
            go->GetTransform().SetLocalPosition({static_cast<float>(i), 0.f, 1.f});
            // The first prop of each ten is the shelf and the next nine become its children: prop
            // 10 is a shelf, props 11 to 19 hang under it. Index 0 takes the first branch, so the
            // shelf is set before the other branch uses it. The result is 200 shelves.
            if (i % 10 == 0) shelf = go;
            else go->GetTransform().SetParent(&shelf->GetTransform(), false);
        }
        for (int i = 0; i < kDynamic; ++i) {
            engine::GameObject* go = w.Instantiate(*car);
            go->AddComponent<game::UniqueID>()->RefreshID();
            go->AddComponent<game::DynamicInstance>()->prefabIndex = 0;
            // One breakdown entry per copy gives its component a list with content to save, not
            // just an empty one.
            go->GetComponent<game::OwnedCarComponent>()->Breakdowns = {{"hood", game::EBreak::Repair, false}};
        }
        // Runs a frame during setup, so that first-frame work stays out of the timed loops.
        w.RunFrames(1);
    }
};

void BM_WorldSave2000Static200Dynamic(benchmark::State& state) {
    SavedWorld s;
    for (auto _ : state) s.manager->SaveAll();
}
BENCHMARK(BM_WorldSave2000Static200Dynamic)->Unit(benchmark::kMillisecond);

void BM_WorldLoad2000Static200Dynamic(benchmark::State& state) {
    SavedWorld s;
    // The loads need files to read, so one untimed save comes first.
    s.manager->SaveAll();
    int applied = 0;
    int made = 0;
    for (auto _ : state) {
        applied = s.manager->LoadStatic();
        made = s.manager->LoadDynamic();
        // Without this untimed frame the replaced copies would pile up from pass to pass, and
        // later iterations would work on a larger scene.
        state.PauseTiming();
        s.world->RunFrames(1);  // the replaced copies go at the end of the frame
        state.ResumeTiming();
    }
    // The counters report what the last iteration's two loads returned.
    state.counters["static"] = applied;
    state.counters["dynamic"] = made;
}
BENCHMARK(BM_WorldLoad2000Static200Dynamic)->Unit(benchmark::kMillisecond);

// Baseline: the same number of records written as one file, no scene walk.
void BM_WorldSaveBaselineWholeFile(benchmark::State& state) {
    engine::testing::TestTempDir dir;
    engine::Json list = engine::Json::array();
    // The records are default-constructed and turned into JSON values before timing starts; the
    // loop times only dumping the list to text and writing the file.
    for (int i = 0; i < kStatic + kDynamic; ++i) list.push_back(engine::JsonUtility::ToValue(game::ItemData_Save{}));
    for (auto _ : state) engine::WriteFileAtomic(dir / "baseline.json", engine::JsonUtility::Dump(list));
}
BENCHMARK(BM_WorldSaveBaselineWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
