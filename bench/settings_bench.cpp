// A language switch redraws every localized label on screen at once; the
// reflection-probe check runs every frame. Both should stay cheap.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/reflection_probe.hpp"
#include "engine/ui/text.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/settings/quality/reflection_probe_optimizer.hpp"
#include "frame/localization/text_language.hpp"

namespace {

// Times two settings costs: changing the language with many localized labels present, and running
// a frame with a reflection probe optimizer in the world. Here the labels are built first and one
// frame is run, then the loop flips between "en" and "ru" through LanguageManager. Because the
// flip comes before the call, the first switch goes to "ru", away from the stored "en", and each
// later one is a real change too. Items processed counts labels, so runs with 100 and 1,000 of
// them can be compared per label.
void BM_LanguageSwitchRedrawsLabels(benchmark::State& state) {
    engine::SetConsoleLogging(false);
    engine::World world;
    world.GetContent().AddText("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
    world.Prefs().SetString("Language", "en");
    auto* manager = world.CreateObject("LanguageManager")->AddComponent<game::LanguageManager>();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject* go = world.CreateObject("Label");
        go->SetActive(false);
        go->AddComponent<engine::Text>();
        go->AddComponent<game::TextLanguage>()->MutableText() = game::TranslatableString(
            {{"en", "Repair order " + std::to_string(i)}, {"ru", "Заказ на ремонт " + std::to_string(i)}});
        go->SetActive(true);
    }
    world.RunFrames(1);
    bool ru = false;
    for (auto _ : state) {
        ru = !ru;
        manager->SetLanguage(ru ? "ru" : "en");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LanguageSwitchRedrawsLabels)->Arg(100)->Arg(1000);

void BM_ProbeOptimizerFrame(benchmark::State& state) {
    engine::SetConsoleLogging(false);
    engine::World world;
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* go = world.CreateObject("Probe");
    auto* optimizer = go->AddComponent<game::ReflectionProbeOptimizer>();
    // The probe is linked before any frame runs, so the optimizer has it from its first update.
    optimizer->_linkedRP = go->AddComponent<engine::ReflectionProbe>();
    // Simulates 1.5 s untimed, so start-up work in that span stays out of the measured frames.
    world.Advance(1.5);
    for (auto _ : state) world.Frame(1.0 / 60.0);
}
BENCHMARK(BM_ProbeOptimizerFrame);

}  // namespace
