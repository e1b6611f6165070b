/*
 * Tests the play-time gate for interstitials, the rewarded requests, the banner and the
 * single-instance rule of AdwellAds. Most tests use a scripted provider that counts the shows and
 * reports a reward when the test says so; the last one runs the local provider with its timed
 * overlay. Play time comes from the world's clock, so tests set its length exactly.
 */
#include "monetization/ads/adwell_ads.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "monetization/ads/local_ad_provider.hpp"
#include "monetization/monetization_test_fixture.hpp"

namespace game {
namespace {

using testing::MonetizationTest;

class AdwellAdsTest : public MonetizationTest {
protected:
    /// A facade whose Start runs at game time 0, as at the start of a run.
    AdwellAds* MakeFacade() {
        auto* ads = W().CreateObject("Ads")->AddComponent<AdwellAds>();
        // A frame of length 0 runs Start without moving the clock, so the counted stretch begins
        // at 0.
        W().Frame(0);
        return ads;
    }
    ScriptedAdProvider& Provider(AdwellAds* ads) { return Scripted(ads->Manager()); }
};

TEST_F(AdwellAdsTest, InterstitialGateOpensAtEightySecondsOfAccumulatedPlay) {
    struct Case {
        double playedThisRun;  // on top of 50 s stored by earlier runs
        bool opens;
        const char* log;
    };
    // 50 + 29.9 = 79.9 stays blocked, while 50 + 30 = 80 opens, because only a time below the
    // delay is refused.
    const Case cases[] = {
        {29.9, false, "Interstitial blocked: 79.9s played, need 80s"},
        {30.0, true, nullptr},
        {30.1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playedThisRun);
        // A world for each row: an opened gate is stored, and a shared store would leave it open
        // for the next row.
        engine::testing::HeadlessWorld run;
        engine::World& w = run.GetWorld();
        // Has to be in the store before the first frame, since Start reads it once.
        w.Prefs().SetFloat(AdwellAds::kPrefsAccumulatedTimeKey, 50.f);
        auto* ads = w.CreateObject("Ads")->AddComponent<AdwellAds>();
        w.Frame(0);
        // 0.25 is exact in binary, so 120 steps add up to 30 without rounding and the middle row
        // meets the limit exactly.
        w.Advance(c.playedThisRun, 0.25);
        engine::LogCapture cap;
        ads->ShowInterstitial();
        ScriptedAdProvider& provider = Provider(ads);
        EXPECT_EQ(provider.interstitialShows, c.opens ? 1 : 0);
        EXPECT_EQ(ads->InterstitialUnlocked(), c.opens);
        EXPECT_EQ(w.Prefs().HasKey(AdwellAds::kPrefsUnlockedKey), c.opens);
        if (c.opens) {
            EXPECT_EQ(w.Prefs().GetInt(AdwellAds::kPrefsUnlockedKey), 1);
        } else {
            ASSERT_EQ(cap.Entries().size(), 1u);
            EXPECT_EQ(cap.Entries()[0].text, c.log);
        }
    }
}

TEST_F(AdwellAdsTest, OpenedGateIsStoredAndStaysOpenInLaterRuns) {
    AdwellAds* ads = MakeFacade();
    Play(80);
    ads->ShowInterstitial();
    ASSERT_TRUE(ads->InterstitialUnlocked());
    // The default of -1 also covers a key that was never written: it must still be missing after
    // the restart.
    const float storedPlay = W().Prefs().GetFloat(AdwellAds::kPrefsAccumulatedTimeKey, -1.f);

    engine::World& second = hw.Restart();
    // Pause and quit of the first run no longer touched the play time.
    EXPECT_EQ(second.Prefs().GetFloat(AdwellAds::kPrefsAccumulatedTimeKey, -1.f), storedPlay);
    auto* again = second.CreateObject("Ads")->AddComponent<AdwellAds>();
    second.Frame(0);
    again->ShowInterstitial();
    // This run has played 0 s, so only the stored unlock flag can let the ad through.
    EXPECT_EQ(Provider(again).interstitialShows, 1);
}

TEST_F(AdwellAdsTest, PauseThenQuitCountsThePlayTimeOnce) {
    MakeFacade();
    Play(30);
    hw.Restart();  // pause, then quit, as when the player leaves the game
    // The pause adds the 30 s and closes the stretch, so the quit after it adds nothing. Counting
    // both would give 60.
    EXPECT_NEAR(W().Prefs().GetFloat(AdwellAds::kPrefsAccumulatedTimeKey), 30.f, 1e-3);

    AdwellAds* ads = MakeFacade();
    EXPECT_NEAR(ads->PlayedSeconds(), 30.0, 1e-3);
    // 30 stored + 20 + 10 gives the 60 expected below; the 100 s pass while the stretch is closed.
    Play(20);
    W().ApplicationPause(true);
    Play(100);  // in the background: not play time
    W().ApplicationPause(false);
    W().ApplicationPause(false);  // a second resume keeps the stretch
    Play(10);
    EXPECT_NEAR(ads->PlayedSeconds(), 60.0, 1e-3);
    W().ApplicationPause(true);
    W().ApplicationQuit();
    EXPECT_NEAR(W().Prefs().GetFloat(AdwellAds::kPrefsAccumulatedTimeKey), 60.f, 1e-3);
}

TEST_F(AdwellAdsTest, PauseBeforeStartDoesNotOverwriteStoredPlayTime) {
    W().Prefs().SetFloat(AdwellAds::kPrefsAccumulatedTimeKey, 42.f);
    W().CreateObject("Ads")->AddComponent<AdwellAds>();
    // Start has not read the 42 yet, so a save now would replace it with the initial 0.
    W().ApplicationPause(true);  // before the facade's first frame
    EXPECT_EQ(W().Prefs().GetFloat(AdwellAds::kPrefsAccumulatedTimeKey), 42.f);
}

TEST_F(AdwellAdsTest, DamagedStoredPlayTimeDoesNotOpenTheGate) {
    // Start takes a value that is not finite as 0, which leaves 5 s played, well short of 80.
    W().Prefs().SetFloat(AdwellAds::kPrefsAccumulatedTimeKey, std::numeric_limits<float>::quiet_NaN());
    AdwellAds* ads = MakeFacade();
    Play(5);
    ads->ShowInterstitial();
    EXPECT_FALSE(ads->InterstitialUnlocked());
    EXPECT_EQ(Provider(ads).interstitialShows, 0);
}

TEST_F(AdwellAdsTest, OnlyTheLatestRewardedRequestRunsAndOnlyOnce) {
    AdwellAds* ads = MakeFacade();
    int a = 0, b = 0;
    ads->ShowRewarded([&] { ++a; });
    // Both requests reach the provider, but this one replaces the stored action, so the first
    // report pays b and finds nothing left for the second.
    ads->ShowRewarded([&] { ++b; });
    ScriptedAdProvider& provider = Provider(ads);
    EXPECT_EQ(provider.rewardedShows, 2);
    provider.ReportRewarded();
    provider.ReportRewarded();  // a repeated report pays nothing more
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST_F(AdwellAdsTest, WithoutAStartedManagerNothingIsShownOrRun) {
    auto* ads = W().CreateObject("Ads")->AddComponent<AdwellAds>();
    int runs = 0;
    engine::LogCapture cap;
    // Without a provider the action is not even stored, so the report after start-up has nothing
    // to run.
    ads->ShowRewarded([&] { ++runs; });
    ads->ShowInterstitial();
    EXPECT_EQ(ads->Manager(), nullptr);
    EXPECT_TRUE(cap.Entries().empty());
    W().Frame(0);  // starts the manager
    Provider(ads).ReportRewarded();
    EXPECT_EQ(runs, 0);
}

TEST_F(AdwellAdsTest, FirstFacadeStaysAndShowsTheBanner) {
    AdwellAds* first = MakeFacade();
    EXPECT_EQ(Provider(first).bannerShows, 1);
    EXPECT_EQ(Provider(first).bannerPosition, BannerPosition::TopCenter);
    W().CreateObject("Ads2")->AddComponent<AdwellAds>();
    // The second facade fails to claim the instance, and its object is gone after these frames.
    W().RunFrames(2);
    EXPECT_EQ(AdwellAds::Instance(), first);
    EXPECT_EQ(W().Find("Ads2"), nullptr);
    EXPECT_EQ(W().FindObjectsOfType<AdwellAds>().size(), 1u);
}

TEST_F(AdwellAdsTest, LocalProviderShowsATimedOverlayEvenWhileTheGameIsPaused) {
    // With no factory set, Make builds the LocalAdProvider that the cast below expects.
    AdProviders::SetFactory(nullptr);
    AdwellAds* ads = MakeFacade();
    auto* local = dynamic_cast<LocalAdProvider*>(ads->Manager());
    ASSERT_NE(local, nullptr);
    EXPECT_TRUE(local->IsBannerVisible());
    int rewarded = 0;
    ads->ShowRewarded([&] { ++rewarded; });
    ASSERT_TRUE(local->OverlayVisible());
    EXPECT_EQ(local->OverlayFormat(), AdFormat::Rewarded);
    int failed = 0;
    // Subscribed once the rewarded overlay is up, so the count covers only the refused
    // interstitial.
    local->Events().failed.Add([&](AdFormat, const std::string&) { ++failed; });
    local->ShowInterstitial();  // one ad on screen at a time
    EXPECT_EQ(failed, 1);
    W().Time().timeScale = 0;  // the ad pause freezes game time, not the overlay
    // Stops 0.1 s before the overlay ends, when no reward is due yet; the 0.2 s after it cross the
    // end. Both pass with timeScale at 0, so the overlay must run on unscaled time.
    W().Advance(LocalAdProvider::kDefaultOverlaySeconds - 0.1);
    EXPECT_EQ(rewarded, 0);
    W().Advance(0.2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_FALSE(local->OverlayVisible());
}

}  // namespace
}  // namespace game
