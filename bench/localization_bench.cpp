// Cost of resolving a shown text: one preference read and one table lookup,
// paid whenever a label redraws.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/localization/translatable_string.hpp"

namespace {

// Times TranslatableString::GetString on a text that was already read once, and on one built
// afresh each iteration. Both benchmarks first call this function, which builds one world with a
// language list and "ru" as the chosen language, and keeps it until the process ends. GetString
// takes no world, so the callers drop the returned reference and need only the setup.
engine::World& LocalizedWorld() {
    static const std::unique_ptr<engine::World> world = [] {
        auto w = std::make_unique<engine::World>();
        w->GetContent().AddText("resources/Languages.json",
                                R"({"languagesCodes":["en","ru","de","fr","es","tr","ja","zh","ar","hi","id"]})");
        w->Prefs().SetString("Language", "ru");
        return w;
    }();
    return *world;
}

void BM_TranslatableStringGetString(benchmark::State& state) {
    LocalizedWorld();
    const game::TranslatableString text({{"en", "Repair the car"}, {"ru", "Отремонтируйте машину"}});
    benchmark::DoNotOptimize(text.GetString());  // builds the table once
    for (auto _ : state) benchmark::DoNotOptimize(text.GetString());
}
BENCHMARK(BM_TranslatableStringGetString);

void BM_TranslatableStringFirstRead(benchmark::State& state) {
    LocalizedWorld();
    for (auto _ : state) {
        // Constructed inside the loop so that no table survives from the previous iteration;
        // building and destroying the text are timed too.
        const game::TranslatableString text({{"en", "Repair the car"}, {"ru", "Отремонтируйте машину"}});
        benchmark::DoNotOptimize(text.GetString());
    }
}
BENCHMARK(BM_TranslatableStringFirstRead);

}  // namespace
