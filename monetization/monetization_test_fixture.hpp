#pragma once
// Shared by the monetization tests: a headless world with small catalogues
// and a scripted ad provider behind every ad owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "monetization/ads/scripted_ad_provider.hpp"

namespace game::testing {

inline constexpr const char* kTestCurrencies = R"({"Currencies": [
    {"name": "Gold"}, {"name": "Gems"}, {"name": "Silver"}]})";

inline constexpr const char* kTestItems = R"({"Items": [
    {"name": "Helmet", "Price": 50, "Currency": "Gold"},
    {"name": "Radio", "AdItem": true, "Price": 30, "Currency": "Gold"},
    {"name": "Poster", "AdItem": true, "Price": 0, "Currency": "Gold"},
    {"name": "FreeHat", "Price": 0},
    {"name": "Snack", "Price": 5, "Currency": "Gold", "Consumable": true}]})";

inline constexpr const char* kTestCatalog = R"({"iapItems": [
    {"IAP_ID": "helmet", "AdsRequired": 3, "rewards": [{"consumable": "Helmet"}, {"consumable": "Gems", "amount": 4}]},
    {"IAP_ID": "tyres", "Consumable": true, "AdsRequired": 2, "rewards": [{"consumable": "Gold", "amount": 25}]},
    {"IAP_ID": "cash", "AdsRequired": 1, "CoinReward": 500}]})";

/// A test key in the application-key form; it must never show up in a log line or a file.
inline constexpr const char* kTestAnalyticsKey = "5f0c2a9e-7d41-4b3a-9c6e-0a1b2c3d4e5f";

class MonetizationTest : public ::testing::Test {
protected:
    MonetizationTest() {
        AdProviders::SetFactory([] { return std::make_unique<ScriptedAdProvider>(); });
        hw.AddFile("resources/CURRENCIES.json", kTestCurrencies);
        hw.AddFile("resources/PurchasableItems.json", kTestItems);
        hw.AddFile("resources/SO_IAPCatalog.json", kTestCatalog);
        hw.AddFile("resources/AnalyticsSettings.json",
                   std::string(R"({"applicationKey": ")") + kTestAnalyticsKey + "\"}");
    }

    engine::World& W() { return hw.GetWorld(); }

    /// Game time in frames of 0.25 s (exact in float), the remainder in one shorter frame.
    void Play(double seconds) { W().Advance(seconds, 0.25); }

    static ScriptedAdProvider& Scripted(IAdProvider* provider) {
        auto* scripted = dynamic_cast<ScriptedAdProvider*>(provider);
        EXPECT_NE(scripted, nullptr);
        return *scripted;
    }

    engine::testing::HeadlessWorld hw;
};

}  // namespace game::testing
