/*
 * Runs store items through whole ad requests in a headless world and checks the counts, grants,
 * save text and request guard that result. The fixture supplies a world with test data and an
 * AdsManager; a test scripts how the next ad ends, sends a request as a card would, then reads
 * back the item, the collections or the stored text. Game time decides whether a request is
 * accepted, so tests move the clock between requests. Tests that need a different start build a
 * world of their own, the last one from the real content.
 */
#include "monetization/store/iap_consumer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/wallet/coins.hpp"
#include "monetization/ads/ads_manager.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/store/iap_catalog.hpp"
#include "monetization/store/iap_link.hpp"
#include "monetization/monetization_test_fixture.hpp"
#include "monetization/currencies/purchasable_item_collection.hpp"
#include "monetization/store/so_iap_catalog.hpp"

namespace game {
namespace {

using testing::MonetizationTest;

struct CountingCard final : IAPLink {
    int updates = 0;
    void UpdateState() override { ++updates; }
};

class IAPConsumerTest : public MonetizationTest {
protected:
    IAPConsumerTest() {
        CurrencyCollectionSO::Collection()->LoadSaveFromString("");
        ads = W().CreateObject("AdsManager")->AddComponent<AdsManager>();
        Play(2);  // past the first second of the run
    }
    // `id` must name an item of the test catalogue, as the result of the look-up is dereferenced
    // at once.
    SO_ItemIAP& Iap(const char* id) { return *SO_IAPCatalog::LocalIAPCatalog()->GetItemByID(id); }
    ScriptedAdProvider& Provider() { return Scripted(ads->Provider()); }
    int Gems() { return CurrencyCollectionSO::Collection()->Find("Gems")->Quantity(); }
    int Gold() { return CurrencyCollectionSO::Collection()->Find("Gold")->Quantity(); }
    // Reads the stored value instead of building the text anew, so an expectation on it also
    // proves that the counts were saved.
    std::string Saved() { return SaveLoad::GetString("IAPsAds"); }
    /// One request from a card whose ad the player watches to the end, then past the request guard.
    void EarnAd(const char* id) {
        // The script has to be set first because the ad then ends within the Purchase call. It
        // covers one show: a later ad without a script stays open until ReportRewarded.
        Provider().Script(ScriptedAdProvider::Outcome::Watched);
        IAPConsumer::Purchase(Iap(id));
        Play(2);
    }

    AdsManager* ads = nullptr;
};

// The helmet needs three ads; the third grants 4 gems and the Helmet item. Items whose count is 0,
// such as the tyres here, do not appear in the text.
TEST_F(IAPConsumerTest, EachEarnedAdIsSavedAndTheRequiredCountGrantsOnce) {
    std::vector<std::string> saves;
    for (int i = 0; i < 3; ++i) {
        EarnAd("helmet");
        saves.push_back(Saved());
    }
    EXPECT_EQ(saves, (std::vector<std::string>{"helmet==1 ", "helmet==2 ", "helmet==3 "}));
    EXPECT_TRUE(Iap("helmet").IsOwned());
    EXPECT_EQ(Iap("helmet").PurchaseCounter(), 1);
    EXPECT_EQ(Gems(), 4);
    EXPECT_TRUE(PurchasableItemCollection::Collection()->Find("Helmet")->IsPurchased());

    // An owned item is not granted again, with or without an ad.
    EarnAd("helmet");
    // Still three shows after four requests: the owned helmet gets no ad, so neither its count nor
    // the gems move.
    EXPECT_EQ(Provider().rewardedShows, 3);
    EXPECT_EQ(Gems(), 4);
    EXPECT_EQ(Saved(), "helmet==3 ");
}

// The tyres need two ads for 25 gold. The grant puts the count back to 0, so four ads make two
// grants, 2 x 25 = 50, and a consumable item is not owned afterwards.
TEST_F(IAPConsumerTest, ConsumableItemCountsAgainAfterEachGrant) {
    EarnAd("tyres");
    EXPECT_EQ(Saved(), "tyres==1 ");
    EarnAd("tyres");
    EXPECT_EQ(Saved(), "");
    EXPECT_EQ(Gold(), 25);
    EXPECT_EQ(Iap("tyres").AdsWatched(), 0);
    EXPECT_FALSE(Iap("tyres").IsOwned());
    EarnAd("tyres");
    EarnAd("tyres");
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(Iap("tyres").PurchaseCounter(), 2);
}

TEST_F(IAPConsumerTest, RequestsWithinOneSecondAreDropped) {
    struct Case {
        double firstAt;  // game time of the first request
        double gap;
        int shows;
    };
    // A request is measured against the mark of the one before, and a gap of exactly one second is
    // enough: 10.6 - 10 = 0.6 is dropped, 11.0 - 10 = 1.0 is taken. The 0 that stands for "no
    // request yet" must not block the request at 0.3, but the mark of 0 which that request leaves
    // does block the one at 0.7.
    const Case cases[] = {
        {0.3, 0.4, 1},   // the first request of a run is taken
        {10.2, 0.4, 1},  // marked at 10
        {10.0, 0.99, 1},
        {10.0, 1.0, 2},
        {10.7, 0.4, 2},  // the mark is cut to whole seconds: 10.7 marks 10, and 11.1 is a second on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstAt);
        SCOPED_TRACE(c.gap);
        // Each case needs a run of its own: a mark of 10 left by the 10.2 case would drop the
        // first request of the next one at 10.0.
        engine::testing::HeadlessWorld run;
        run.AddFile("resources/CURRENCIES.json", testing::kTestCurrencies);
        run.AddFile("resources/PurchasableItems.json", testing::kTestItems);
        run.AddFile("resources/SO_IAPCatalog.json", testing::kTestCatalog);
        auto* manager = run->CreateObject("AdsManager")->AddComponent<AdsManager>();
        run->Frame(0);
        run->Advance(c.firstAt, 0.25);
        SO_ItemIAP& helmet = *SO_IAPCatalog::LocalIAPCatalog()->GetItemByID("helmet");
        IAPConsumer::Purchase(helmet);  // stays open: not earned yet
        run->Advance(c.gap, 0.25);
        IAPConsumer::Purchase(helmet);
        EXPECT_EQ(Scripted(manager->Provider()).rewardedShows, c.shows);
    }
}

// The earned ad replaces the mark of its own request: 2.75 + 0.5 = 3.25 is cut to 3. At 3.75 only
// 0.75 seconds have passed, so the request is dropped; at 4.0 it is taken. With the request's mark
// of 2 still in place, 3.75 would have been accepted.
TEST_F(IAPConsumerTest, AnEarnedAdMarksHalfASecondAheadCutToWholeSeconds) {
    Play(0.75);  // 2.75
    Provider().Script(ScriptedAdProvider::Outcome::Watched);
    IAPConsumer::Purchase(Iap("helmet"));
    EXPECT_EQ(IAPConsumer::LastPurchaseTime(), 3);
    Play(1.0);  // 3.75: within a second of the mark
    IAPConsumer::Purchase(Iap("helmet"));
    EXPECT_EQ(Provider().rewardedShows, 1);
    Play(0.25);
    IAPConsumer::Purchase(Iap("helmet"));
    EXPECT_EQ(Provider().rewardedShows, 2);
}

// Bad entries are passed over one by one, so "ghost==5" does not stop the helmet after it from
// being read. A repeated identifier takes its last count, a second "==" ends the number, and a
// count above the required 3 is kept. A number too large for an int is skipped, not read as
// reached.
TEST_F(IAPConsumerTest, SavedCountsParseWithTheirRules) {
    struct Case {
        const char* text;
        int helmet;  // both start at 1
        int tyres;
    };
    const Case cases[] = {
        {"", 1, 1},
        {"helmet==2 tyres==0 ", 2, 0},
        {"helmet==2", 2, 1},
        {"helmet=2", 1, 1},
        {"helmet==x", 1, 1},
        {"helmet==-3", 1, 1},
        {"ghost==5 helmet==3 ", 3, 1},
        {"helmet==4==9", 4, 1},
        {"  helmet==2  ", 2, 1},
        {"helmet==2 helmet==5", 5, 1},
        {"==2 helmet== tyres==99999999999", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share the items, so both are reset. No text here stores a 1, which makes an
        // untouched count distinguishable from a written one.
        Iap("helmet").SetAdsWatched(1);
        Iap("tyres").SetAdsWatched(1);
        IAPConsumer::SetNewAdsIAPs_FromSaveLoad(c.text);
        EXPECT_EQ(Iap("helmet").AdsWatched(), c.helmet);
        EXPECT_EQ(Iap("tyres").AdsWatched(), c.tyres);
    }
}

// The grant counter starts at 0 again in the new run, so the helmet is owned only once its stored
// count of 3 is applied. Applying the text does not grant: the gems stay at the 4 paid before the
// restart.
TEST_F(IAPConsumerTest, OwnershipIsReadBackAfterARestart) {
    for (int i = 0; i < 3; ++i) EarnAd("helmet");
    EarnAd("tyres");
    EXPECT_EQ(Saved(), "helmet==3 tyres==1 ");

    hw.Restart();
    EXPECT_FALSE(SO_IAPCatalog::LocalIAPCatalog()->GetItemByID("helmet")->IsOwned());
    IAPConsumer::SetNewAdsIAPs_FromSaveLoad(SaveLoad::GetString("IAPsAds"));
    EXPECT_TRUE(Iap("helmet").IsOwned());
    EXPECT_EQ(Iap("tyres").AdsWatched(), 1);
    EXPECT_TRUE(PurchasableItemCollection::Collection()->Find("Helmet")->IsPurchased());
    EXPECT_EQ(Gems(), 4);
}

// Both counts lie above kMaxStoredAdCount, 1000001 being the first that does, and each logs one
// warning. Kept as it is, 2147483647 would overflow at the next increment.
TEST_F(IAPConsumerTest, AStoredCountPastAnyRealOneIsReadAsReachedAndTheNextAdStillCounts) {
    engine::LogCapture cap;
    IAPConsumer::SetNewAdsIAPs_FromSaveLoad("tyres==2147483647 helmet==1000001 ");
    EXPECT_EQ(Iap("tyres").AdsWatched(), 2);
    EXPECT_EQ(Iap("helmet").AdsWatched(), 3);
    EXPECT_TRUE(Iap("helmet").IsOwned());
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning), 2);
    // Goes from 2 to 3, past the required 2, so this ad grants and the count restarts at 0.
    IAPConsumer::ConfirmAdPurchase("tyres");
    EXPECT_EQ(Gold(), 25);
    EXPECT_EQ(Iap("tyres").AdsWatched(), 0);
}

TEST_F(IAPConsumerTest, WithoutAnAdsManagerNothingHappens) {
    // The fixture's world already has an AdsManager, so this test needs a second one without it.
    // The catalogue is there, which means the item is found and the request stops at the ad.
    engine::testing::HeadlessWorld run;
    run.AddFile("resources/CURRENCIES.json", testing::kTestCurrencies);
    run.AddFile("resources/PurchasableItems.json", testing::kTestItems);
    run.AddFile("resources/SO_IAPCatalog.json", testing::kTestCatalog);
    run->Advance(2);
    IAPConsumer::PurchaseWithAd("helmet");
    EXPECT_EQ(SO_IAPCatalog::LocalIAPCatalog()->GetItemByID("helmet")->AdsWatched(), 0);
    EXPECT_FALSE(run->Prefs().HasKey("IAPsAds"));
}

TEST_F(IAPConsumerTest, UnknownItemIsLogged) {
    engine::LogCapture cap;
    IAPConsumer::PurchaseWithAd("ghost");
    EXPECT_TRUE(cap.ContainsError("itemIAP==null (not found by ID) please fix"));
    EXPECT_EQ(Provider().rewardedShows, 0);
}

// The reward belongs to the item that opened the ad, not to the latest request. The cash item's
// counter stays at 1, from its own ad.
TEST_F(IAPConsumerTest, RewardCreditsTheItemWhoseAdWasShown) {
    EarnAd("cash");  // owned now
    IAPConsumer::Purchase(Iap("helmet"));  // ad open
    // Gets past the guard; otherwise the cash request would be dropped and the test would prove
    // nothing.
    Play(2);
    IAPConsumer::Purchase(Iap("cash"));  // owned: no ad, but it is the latest request
    Provider().ReportRewarded();  // the helmet ad ends
    EXPECT_EQ(Iap("helmet").AdsWatched(), 1);
    EXPECT_EQ(Iap("cash").PurchaseCounter(), 1);
}

// The helmet's finished request must not stay attached to the next ad: the general reward event
// fires, yet the count remains 1.
TEST_F(IAPConsumerTest, LaterRewardedAdWithoutAnActionDoesNotCountForTheStore) {
    EarnAd("helmet");
    Provider().Script(ScriptedAdProvider::Outcome::Watched);
    int rewards = 0;
    AdsManager::OnRewardUser().Add([&] { ++rewards; });
    ads->ShowRewardedAd(AdsManager::RewardType::RewardCustom);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Iap("helmet").AdsWatched(), 1);
}

TEST_F(IAPConsumerTest, CoinRewardGoesToTheWallet) {
    int paid = 0;
    // Set before the ad is earned, because coins paid without a handler are dropped.
    IAPConsumer::SetCoinRewardHandler([&](int amount) { paid += amount; });
    engine::LogCapture cap;
    EarnAd("cash");
    EXPECT_EQ(paid, 500);
    // The log format has no blank between the identifier and "Coin", hence "cashCoin".
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Buy Item ID = cashCoin = 500"));
}

// A card added before the catalogue is ready waits for IAP_Init, which refreshes it once and then
// removes itself.
TEST_F(IAPConsumerTest, CardsAreRefreshedOnceTheCatalogueIsReadyAndDeadOnesDropped) {
    auto* card = W().CreateObject("Card")->AddComponent<CountingCard>();
    auto* doomed = W().CreateObject("Doomed")->AddComponent<CountingCard>();
    Iap("helmet").AddLink(*card);
    Iap("helmet").AddLink(*doomed);
    EXPECT_EQ(card->updates, 0);  // not ready yet
    W().CreateObject("Init")->AddComponent<IAP_Init>();
    W().RunFrames(3);
    EXPECT_TRUE(IAPCatalog::IsCatalogInitialized());
    EXPECT_EQ(card->updates, 1);
    EXPECT_EQ(W().FindObjectOfType<IAP_Init>(), nullptr);
    W().Destroy(&doomed->GetGameObject());
    W().Frame(0);
    EarnAd("helmet");
    // A lower bound, as one earned ad may refresh the cards more than once. The same refresh drops
    // the destroyed card, leaving one link.
    EXPECT_GE(card->updates, 2);
    EXPECT_EQ(Iap("helmet").LinkCount(), 1);
}

// Joins the real wallet, ads manager and content, with no scripted outcome and no handler set by
// the test.
TEST(IAPConsumerShipped, TheShippedCashItemPaysItsCoinsIntoTheWalletThroughTheLocalAd) {
    engine::testing::HeadlessWorld run({.realContent = true});
    engine::GameObject* services = run->CreateObject("Game Services");
    auto* wallet = services->AddComponent<Coins>();
    services->AddComponent<AdsManager>();
    run->Advance(2, 0.25);  // the wallet has loaded; past the first second
    // The default of -1 tells a stored balance of 0 from a key that was not written.
    ASSERT_EQ(run->Prefs().GetInt("coins", -1), 0);

    SO_ItemIAP* cash = SO_IAPCatalog::LocalIAPCatalog()->GetItemByID("starter_cash");
    ASSERT_NE(cash, nullptr);
    ASSERT_EQ(cash->CoinReward(), 500);
    IAPConsumer::Purchase(*cash);
    run->Advance(3, 0.25);  // the stand-in ad plays for two seconds of real time, then pays
    EXPECT_EQ(run->Prefs().GetInt("coins", -1), 500);
    EXPECT_EQ(wallet->Coin(), 500);
    EXPECT_TRUE(cash->IsOwned());
}

}  // namespace
}  // namespace game
