// Preference store cost: 10,000 writes then Save (target: under 20 ms),
// against writing the same data as one whole file.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/prefs/pref_store.hpp"
#include "engine/save/atomic_file.hpp"
#include "engine/save/test_temp_dir.hpp"

namespace {

// Measures how long the preference store takes to accept and persist 10,000 values, and sets that
// against one atomic write of a text file. Keys() supplies a fixed key list and WriteAll fills a
// store from it, with values that depend on a round number the benchmarks advance. The variants
// differ in whether the keys already exist, whether Save or CommitFrame ends the batch, and
// whether one value changes or all do. Each benchmark works in its own temporary directory,
// declared before the store so that it outlives it.
constexpr int kWrites = 10'000;

// Built on the first call and shared afterwards, so a benchmark that needs key formatting kept out
// of its timing must call this before its loop.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < kWrites; ++i) {
            // Key 123 becomes "garage.settings.group23.item123"; the item number alone makes each
            // key unique.
            k.push_back("garage.settings.group" + std::to_string(i % 50) + ".item" + std::to_string(i));
        }
        return k;
    }();
    return keys;
}

// A third each of ints, floats and short texts, changed every round so no
// write is skipped as unchanged.
void WriteAll(engine::PrefStore& store, int round) {
    const auto& keys = Keys();
    for (int i = 0; i < kWrites; ++i) {
        switch (i % 3) {
            // Each round has its own block of 10,000 numbers: round 2 with i = 3 stores 20003, and
            // round 3 stores 30003 under the same key.
            case 0: store.SetInt(keys[i], round * kWrites + i); break;
            case 1: store.SetFloat(keys[i], static_cast<float>(round) + static_cast<float>(i) * 0.5f); break;
            default: store.SetString(keys[i], "value " + std::to_string(round) + "/" + std::to_string(i)); break;
        }
    }
}

void BM_Prefs10kUpdatesThenSave(benchmark::State& state) {
    engine::testing::TestTempDir dir;
    auto store = engine::PrefStore::Open(dir / "prefs.db");
    int round = 0;
    // The first round creates the keys and is saved before timing, so the loop measures only
    // updates of existing ones.
    WriteAll(*store, round++);
    store->Save();
    for (auto _ : state) {
        WriteAll(*store, round++);
        store->Save();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Prefs10kUpdatesThenSave)->Unit(benchmark::kMillisecond);

void BM_Prefs10kNewKeysThenSave(benchmark::State& state) {
    engine::testing::TestTempDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file name each round means the store starts empty and all 10,000 writes insert new
        // keys.
        auto file = dir / ("prefs" + std::to_string(round) + ".db");
        auto store = engine::PrefStore::Open(file);
        state.ResumeTiming();
        WriteAll(*store, round++);
        store->Save();
        state.PauseTiming();
        // The store is released before its file is removed; both steps are untimed.
        store.reset();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Prefs10kNewKeysThenSave)->Unit(benchmark::kMillisecond);

void BM_Prefs10kUpdatesThenCommitFrame(benchmark::State& state) {
    engine::testing::TestTempDir dir;
    auto store = engine::PrefStore::Open(dir / "prefs.db");
    int round = 0;
    for (auto _ : state) {
        WriteAll(*store, round++);
        store->CommitFrame();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Prefs10kUpdatesThenCommitFrame)->Unit(benchmark::kMillisecond);

// A frame that changed one setting: the usual per-frame cost.
void BM_PrefsOneChangeCommitFrame(benchmark::State& state) {
    engine::testing::TestTempDir dir;
    auto store = engine::PrefStore::Open(dir / "prefs.db");
    WriteAll(*store, 0);
    store->Save();
    int value = 0;
    for (auto _ : state) {
        // The incremented value differs from the stored one each time, so there is always a change
        // to commit. The key is not among Keys(), whose 10,000 entries are already saved.
        store->SetInt("garage.settings.volume", ++value);
        store->CommitFrame();
    }
}
BENCHMARK(BM_PrefsOneChangeCommitFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same data formatted as text and written as one whole file.
void BM_Prefs10kAsOneAtomicFile(benchmark::State& state) {
    engine::testing::TestTempDir dir;
    const auto& keys = Keys();
    int round = 0;
    for (auto _ : state) {
        std::string text;
        // Reserves 480,000 bytes at once, so the appends below do not keep regrowing the string.
        text.reserve(kWrites * 48);
        for (int i = 0; i < kWrites; ++i) {
            text += keys[i];
            text += '=';
            switch (i % 3) {
                // The three cases repeat the values WriteAll stores, so both approaches carry the
                // same data.
                case 0: text += std::to_string(round * kWrites + i); break;
                case 1: text += std::to_string(static_cast<float>(round) + static_cast<float>(i) * 0.5f); break;
                default: text += "value " + std::to_string(round) + "/" + std::to_string(i); break;
            }
            text += '\n';
        }
        ++round;
        benchmark::DoNotOptimize(engine::WriteFileAtomic(dir / "prefs.txt", text));
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Prefs10kAsOneAtomicFile)->Unit(benchmark::kMillisecond);

}  // namespace
