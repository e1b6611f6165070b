// JSON round trips of a stored record the size of a full shop inventory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/json/json_utility.hpp"

namespace {

// Times turning a nested record into JSON text and back: together, then writing and reading alone.
// Each type lists its fields in a static Describe, which ties a JSON key to a member; the
// inventory holds a vector of slots, and each slot holds a condition object. All three benchmarks
// use the same generated data, so their times can be compared.
struct Condition {
    float wear = 0;
    int grade = 0;
    static void Describe(engine::TypeBuilder<Condition>& t) {
        t.Field("wear", &Condition::wear);
        t.Field("grade", &Condition::grade);
    }
};

struct Slot {
    int id = 0;
    int count = 0;
    std::string name;
    float price = 0;
    Condition condition;
    static void Describe(engine::TypeBuilder<Slot>& t) {
        // The key differs from the member's name, and its angle brackets are part of the text;
        // renaming the member leaves the JSON unchanged.
        t.Field("<Id>k__BackingField", &Slot::id);
        t.Field("count", &Slot::count);
        t.Field("name", &Slot::name);
        t.Field("price", &Slot::price);
        t.Field("condition", &Slot::condition);
    }
};

struct Inventory {
    std::vector<Slot> slots;
    static void Describe(engine::TypeBuilder<Inventory>& t) { t.Field("slots", &Inventory::slots); }
};

Inventory MakeInventory() {
    Inventory inv;
    inv.slots.resize(1000);
    // Values depend only on i, so every run gets the same data. Slot 107 has id 100107, count 5,
    // wear 0.07 and grade 2.
    for (int i = 0; i < 1000; ++i) {
        Slot& s = inv.slots[static_cast<std::size_t>(i)];
        s.id = 100000 + i;
        s.count = i % 17;
        s.name = "brake_disc_" + std::to_string(i);
        s.price = 12.5f + static_cast<float>(i) * 0.37f;
        s.condition = {static_cast<float>(i % 100) / 100.0f, i % 5};
    }
    return inv;
}

void BM_JsonInventoryRoundTrip(benchmark::State& state) {
    const Inventory inv = MakeInventory();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::JsonUtility::ToJson(inv);
        auto back = engine::JsonUtility::FromJson<Inventory>(text);
        // Counts the text once per round trip, although it is both written and read.
        bytes += text.size();
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_JsonInventoryRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_JsonInventoryWrite(benchmark::State& state) {
    const Inventory inv = MakeInventory();
    for (auto _ : state) {
        std::string text = engine::JsonUtility::ToJson(inv);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_JsonInventoryWrite)->Unit(benchmark::kMicrosecond);

void BM_JsonInventoryRead(benchmark::State& state) {
    const std::string text = engine::JsonUtility::ToJson(MakeInventory());
    for (auto _ : state) {
        // A new inventory each time makes the read fill an empty vector instead of reusing the
        // last iteration's slots; making and destroying it is part of the time.
        Inventory inv;
        bool ok = engine::JsonUtility::FromJsonOverwrite(text, inv);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(inv);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonInventoryRead)->Unit(benchmark::kMicrosecond);

}  // namespace
