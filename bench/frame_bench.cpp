// The censor's matcher against a search per banned word, and the save store's
// queued write against a bare preference write.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/core/content.hpp"
#include "frame/utilities/censor/aho_corasick_automaton.hpp"
#include "frame/utilities/censor/word_censor.hpp"
#include "frame/persistence/save_load.hpp"

namespace {

// Compares two pairs of equivalents: a multi-pattern automaton against one string search per word,
// and the save layer's integer write against a direct preference write. The two search benchmarks
// share generated patterns and text, so their times can be set side by side. A further benchmark
// runs the full censor on growing input, with its word lists supplied as in-memory content.
std::vector<std::u32string> Patterns(int count) {
    std::vector<std::u32string> out;
    for (int i = 0; i < count; ++i) {
        std::u32string p;
        // Writes i + 7 in base 26, lowest digit first, so each pattern is distinct: i = 0 gives
        // "hxq", and i = 19 gives 26, hence "abxq".
        for (int v = i + 7; v > 0; v /= 26) p.push_back(U'a' + static_cast<char32_t>(v % 26));
        p += U"xq";
        out.push_back(p);
    }
    return out;
}

std::u32string ChatLetters() {
    std::u32string text;
    // Neighbouring letters differ by 7, or by 8 where i reaches a multiple of 5. Going from x to q
    // would take a step of 19, so "xq" never occurs and no pattern matches: both searches are
    // timed on text without hits.
    for (int i = 0; i < 300; ++i) text.push_back(U'a' + static_cast<char32_t>((i * 7 + i / 5) % 26));
    return text;
}

void BM_CensorAutomaton(benchmark::State& state) {
    // Built outside the loop, so the cost of constructing the automaton is not in the result.
    const game::AhoCorasickAutomaton automaton(Patterns(static_cast<int>(state.range(0))));
    const std::u32string text = ChatLetters();
    for (auto _ : state) benchmark::DoNotOptimize(automaton.FindMatches(text));
}
BENCHMARK(BM_CensorAutomaton)->Arg(50)->Arg(500);

void BM_CensorPerWordSearch(benchmark::State& state) {
    const std::vector<std::u32string> patterns = Patterns(static_cast<int>(state.range(0)));
    const std::u32string text = ChatLetters();
    for (auto _ : state) {
        int found = 0;
        for (const std::u32string& p : patterns)
            for (size_t at = text.find(p); at != std::u32string::npos; at = text.find(p, at + 1)) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_CensorPerWordSearch)->Arg(50)->Arg(500);

// A text of N copies of an allowed word holding a banned one ("class" / "ass"):
// every banned match is checked against the allowed ones, so this shows
// whether that check stays linear in the text.
void BM_CensorStringAllowedRepeats(benchmark::State& state) {
    engine::World world;
    auto& content = world.GetContent();
    // The group names listed here are the file names of the two word lists added next.
    content.AddText("resources/Censor.json", R"({"bannedGroupSOs": ["Banned"], "allowedWordsGroupSOs": ["Allowed"]})");
    content.AddText("resources/Banned.json", R"({"Words": ["ass"]})");
    content.AddText("resources/Allowed.json", R"({"Words": ["class"]})");
    std::string text;
    // Each repeat adds six characters and one banned match inside an allowed word, so 1000 repeats
    // give 6000 characters and 1000 overlaps.
    for (int i = 0; i < state.range(0); ++i) text += "class ";
    for (auto _ : state) benchmark::DoNotOptimize(game::WordCensor::CensorString(text));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CensorStringAllowedRepeats)->Arg(1000)->Arg(32000)->Unit(benchmark::kMicrosecond);

void BM_SaveLoadSetInt(benchmark::State& state) {
    engine::World world;
    int value = 0;
    // The value changes on every call, so no write repeats the one before it under the same key.
    for (auto _ : state) game::SaveLoad::SetInt("coins", ++value);
    benchmark::DoNotOptimize(game::SaveLoad::SaveQue().size());
}
BENCHMARK(BM_SaveLoadSetInt);

void BM_PrefStoreSetInt(benchmark::State& state) {
    engine::World world;
    int value = 0;
    for (auto _ : state) world.Prefs().SetInt("coins", ++value);
}
BENCHMARK(BM_PrefStoreSetInt);

}  // namespace
