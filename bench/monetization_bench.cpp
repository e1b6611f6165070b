// Monetization save texts and the analytics event file: the start-up parse of
// "Currencies" and "IAPsAds", and one appended event line.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/save/test_temp_dir.hpp"
#include "monetization/analytics/analytics_sink.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/store/iap_consumer.hpp"
#include "monetization/store/so_iap_catalog.hpp"

namespace {

/// A world with 20 currencies and 50 store items.
std::unique_ptr<engine::World> MakeWorld() {
    auto world = std::make_unique<engine::World>();
    std::string currencies = R"({"Currencies": [)";
    for (int i = 0; i < 20; ++i) {
        // The comma goes before each entry but the first, because JSON allows none after the last.
        if (i) currencies += ',';
        currencies.append(R"({"name": "C)").append(std::to_string(i)).append("\"}");
    }
    std::string catalog = R"({"iapItems": [)";
    for (int i = 0; i < 50; ++i) {
        if (i) catalog += ',';
        catalog.append(R"({"IAP_ID": "item)").append(std::to_string(i));
        // The raw string opens with the quote that closes the ID, so i = 7 gives {"IAP_ID":
        // "item7", "rewards": [{"consumable": "C1", "amount": 5}]}.
        catalog.append(R"(", "rewards": [{"consumable": "C1", "amount": 5}]})");
    }
    // Both lists are still open here; the appended "]}" closes the array and the object.
    world->GetContent().AddText("resources/CURRENCIES.json", currencies + "]}");
    world->GetContent().AddText("resources/SO_IAPCatalog.json", catalog + "]}");
    world->GetContent().AddText("resources/PurchasableItems.json", R"({"Items": []})");
    return world;
}

void BM_CurrenciesLoadSaveFromString(benchmark::State& state) {
    // Held for the whole run although nothing below names it: Collection() takes no world
    // argument.
    auto world = MakeWorld();
    std::string text;
    for (int i = 0; i < 20; ++i) {
        if (i) text += '/';
        // Gives "C0=1000/C1=1001/.../C19=1019", with names that match the currencies MakeWorld
        // declares.
        text.append("C").append(std::to_string(i)).append("=").append(std::to_string(1000 + i));
    }
    game::CurrencyCollectionSO* collection = game::CurrencyCollectionSO::Collection();
    for (auto _ : state) collection->LoadSaveFromString(text);
}
BENCHMARK(BM_CurrenciesLoadSaveFromString);

void BM_IAPsAdsFromSaveLoad(benchmark::State& state) {
    auto world = MakeWorld();
    std::string text;
    // Gives "item0==0 item1==1 item2==2 item3==0 " and so on; every entry, the last included, ends
    // in a space.
    for (int i = 0; i < 50; ++i) text.append("item").append(std::to_string(i)).append("==").append(std::to_string(i % 3)).append(" ");
    // Called once for its side effect, so that first-use work on the catalog stays out of the
    // timed loop.
    game::SO_IAPCatalog::LocalIAPCatalog();
    for (auto _ : state) game::IAPConsumer::SetNewAdsIAPs_FromSaveLoad(text);
}
BENCHMARK(BM_IAPsAdsFromSaveLoad);

void BM_AnalyticsAppendLine(benchmark::State& state) {
    // Declared before the sink, so the sink is destroyed first and the directory outlives it.
    engine::testing::TestTempDir dir;
    game::LocalAnalyticsSink sink(dir / "analytics.jsonl");
    sink.Activate({});
    game::AnalyticsRecord record{"promo_show_garage_banner", "", 12.5};
    for (auto _ : state) sink.Report(record);
}
BENCHMARK(BM_AnalyticsAppendLine);

}  // namespace
