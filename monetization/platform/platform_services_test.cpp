/*
 * Checks the platform flags of a desktop build, the rounding and limits of the recorded post
 * latency, and that the real monetization content loads without a logged complaint. Each test
 * stands alone, and those that need content make their own headless world.
 */
#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/platform/post_utils.hpp"
#include "monetization/currencies/purchasable_item_collection.hpp"
#include "monetization/store/so_iap_catalog.hpp"
#include "monetization/analytics/tallymark_activator.hpp"
#include "monetization/platform/platform_detector.hpp"

namespace game {
namespace {

// This is a desktop build: the flags are fixed at build time, and only the
// phone builds answer mobile. The editor overrides of the asset change nothing.
TEST(PlatformDetectorTest, DesktopBuildAnswersNotMobile) {
    engine::testing::HeadlessWorld hw;
    hw.AddFile("resources/PlatformDetectorSO.json",
               R"({"EditorIsMobile": true, "EditorIsIOSMobile": true, "EditorIsAndroidMobile": true})");
    ASSERT_NE(PlatformDetector::Get(), nullptr);
    // Shows that the overrides were really read, so the false answers below can't come from a
    // missing asset.
    EXPECT_TRUE(PlatformDetector::Get()->EditorIsMobile);
    EXPECT_FALSE(PlatformDetector::IsMobile());
    EXPECT_FALSE(PlatformDetector::IsIOSMobile());
    EXPECT_FALSE(PlatformDetector::IsAndroidMobile());
    static_assert(!PlatformDetector::IsMobileInit() && !PlatformDetector::IsIOSMobileInit() &&
                  !PlatformDetector::IsAndroidMobileInit());
}

TEST(PostUtilsTest, LastPingIsWholeMillisecondsOfTheLastPost) {
    // Relies on the reset that post_utils.cpp registers, should another test have recorded a
    // latency before.
    EXPECT_EQ(PostUtils::LastPingMS, 0);
    struct Case {
        double seconds;
        int ms;
    };
    // 0.2349 s is 234.9 ms and is cut to 234, not rounded to 235; a negative time becomes 0; 1e12
    // s is 1e15 ms and stops at the largest int.
    for (const Case& c : {Case{0.2349, 234}, Case{1.0, 1000}, Case{-2.0, 0}, Case{1e12, 2147483647}}) {
        PostUtils::RecordLatency(c.seconds);
        EXPECT_EQ(PostUtils::LastPingMS, c.ms) << c.seconds;
    }
}

TEST(ShippedContentTest, MonetizationAssetsLoadAndResolve) {
    engine::testing::HeadlessWorld hw({.realContent = true});
    // Must exist before the first Collection() call, because the assets load there and log their
    // errors at that point.
    engine::LogCapture cap;
    CurrencyCollectionSO* currencies = CurrencyCollectionSO::Collection();
    ASSERT_NE(currencies, nullptr);
    EXPECT_GE(currencies->Currencies().size(), 2u);
    PurchasableItemCollection* items = PurchasableItemCollection::Collection();
    ASSERT_NE(items, nullptr);
    for (const auto& item : items->Items()) {
        // An unknown currency leaves the price in place and the pointer null, which is what this
        // catches.
        if (item->Price() > 0) {
            EXPECT_NE(item->Currency(), nullptr) << item->Name();
        }
    }
    SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog();
    ASSERT_NE(catalog, nullptr);
    EXPECT_GE(catalog->Items().size(), 3u);
    EXPECT_TRUE(TallymarkActivator::Activate());
    // Also covers entries the item collection skips, such as a duplicate name, since it logs those
    // as errors.
    EXPECT_EQ(cap.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace game
