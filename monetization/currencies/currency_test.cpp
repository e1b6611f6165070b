/*
 * Checks currencies, items, rewards and the leaderboard hook through the preferences and save text
 * they leave behind. The tests work on Gold, Gems and Silver and reach them through the run's
 * collection, so hw.Restart() gives new objects that must read their state back. Many tests first
 * load an empty text: it changes no balance but marks the load as complete, which lets later saves
 * reach "Currencies" without the 30 second wait.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/currencies/currency_leaderboard_manager.hpp"
#include "monetization/monetization_test_fixture.hpp"
#include "monetization/currencies/purchasable_item_collection.hpp"
#include "monetization/currencies/simple_reward.hpp"
#include "monetization/store/so_item_iap.hpp"

namespace game {
namespace {

using testing::MonetizationTest;

class CurrencyTest : public MonetizationTest {
protected:
    CurrencyCollectionSO& Currencies() {
        CurrencyCollectionSO* c = CurrencyCollectionSO::Collection();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    CurrencySO& Currency(const char* name) { return *Currencies().Find(name); }
    PurchasableItemSO& Item(const char* name) {
        PurchasableItemCollection* items = PurchasableItemCollection::Collection();
        EXPECT_NE(items, nullptr);
        return *items->Find(name);
    }
    // SetNewBalance writes the preferences but not the saved text, so setting up a case stores
    // nothing under "Currencies".
    void Balances(int gold, int gems, int silver) {
        Currency("Gold").SetNewBalance(gold);
        Currency("Gems").SetNewBalance(gems);
        Currency("Silver").SetNewBalance(silver);
    }
    // Same order as the collection's save text, so one comparison covers the three balances.
    std::vector<int> Held() {
        return {Currency("Gold").Quantity(), Currency("Gems").Quantity(), Currency("Silver").Quantity()};
    }
};

// Rows cover entries that apply, are skipped or name no currency. In "G/=/Gold=9" the first two
// pieces are one character long and are dropped; "Gold=12=99" uses the part after the first "=";
// 99999999999 does not fit an int, so Gold stays at 1.
TEST_F(CurrencyTest, SavedTextAppliesWellFormedEntriesOnly) {
    struct Case {
        const char* text;
        std::vector<int> expected;  // Gold, Gems, Silver, starting from 1, 2, 3
    };
    const Case cases[] = {
        {"Gold=120/Gems=5/Silver=7", {120, 5, 7}},
        {"Gold=120/Gems=x/Silver", {120, 2, 3}},
        {"Gold=-5", {1, 2, 3}},
        {"", {1, 2, 3}},
        {"G/=/Gold=9", {9, 2, 3}},
        {"Gems=4/Copper=8", {1, 4, 3}},
        {"Gold=12=99", {12, 2, 3}},
        {"Gold= 15 ", {15, 2, 3}},
        {"Gold=99999999999", {1, 2, 3}},
        {"Gold=7/Gold=8", {8, 2, 3}},
        {"//Gems=6//", {1, 6, 3}},
        {"Gold=/=5/Silver=1.5", {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Resets the balances, since the collection and what the previous row loaded live on
        // through the loop.
        Balances(1, 2, 3);
        Currencies().LoadSaveFromString(c.text);
        EXPECT_EQ(Held(), c.expected);
        // The raw text is kept even when parts of it were refused.
        EXPECT_EQ(Currencies().SaveStr(), c.text);
        EXPECT_TRUE(Currencies().InitialLoadComplete());
    }
}

// The value -5 parses as an integer, so it gets as far as SetNewBalance, which refuses it with a
// warning; text that does not parse stops before that.
TEST_F(CurrencyTest, NegativeSavedBalanceIsRefusedWithItsLogLine) {
    Balances(1, 2, 3);
    engine::LogCapture cap;
    Currencies().LoadSaveFromString("Gold=-5");
    EXPECT_TRUE(cap.ContainsWarning("Cannot load CurrencyGold  from value < 0:-5"));
}

TEST_F(CurrencyTest, BalancesRoundTripThroughTheSavedTextAcrossARestart) {
    // Completes the load so that the save below is not held back.
    Currencies().LoadSaveFromString("");
    Balances(0, 7, 0);
    Currency("Gems").Add(0);  // saves
    EXPECT_EQ(SaveLoad::GetString("Currencies"), "Gold=0/Gems=7/Silver=0");

    hw.Restart();
    // Before the saved text arrives each currency stands at its own preference.
    EXPECT_EQ(Held(), (std::vector<int>{0, 7, 0}));
    // With the preference cleared, the 7 has to come back from the saved text.
    W().Prefs().SetInt("CurrencyGems", 0);
    hw.Restart();
    Currencies().LoadSaveFromString(SaveLoad::GetString("Currencies"));
    EXPECT_EQ(Held(), (std::vector<int>{0, 7, 0}));
}

TEST_F(CurrencyTest, SavesBeforeTheSavedTextArrivesWaitThirtySeconds) {
    CurrencySO& gold = Currency("Gold");
    Play(5);
    // At 5 seconds with no text loaded, Add writes the preference but the collection's text is
    // held back.
    gold.Add(10);
    EXPECT_EQ(gold.Quantity(), 10);
    EXPECT_EQ(W().Prefs().GetInt("CurrencyGold"), 10);
    EXPECT_FALSE(W().Prefs().HasKey("Currencies"));
    // 5 + 26 gives 31 seconds, past the limit of 30, so the next Add writes the text with both
    // additions: 10 + 1 = 11.
    Play(26);
    gold.Add(1);
    EXPECT_EQ(SaveLoad::GetString("Currencies"), "Gold=11/Gems=0/Silver=0");
}

TEST_F(CurrencyTest, PurchaseSpendsOnlyWhatTheBalanceCovers) {
    CurrencySO& gold = Currency("Gold");
    Currencies().LoadSaveFromString("");
    // One below the price, then exactly the price: 49 fails and 50 leaves 0.
    gold.SetNewBalance(49);
    EXPECT_FALSE(gold.Purchase(50));
    EXPECT_EQ(gold.Quantity(), 49);
    gold.SetNewBalance(50);
    EXPECT_TRUE(gold.Purchase(50));
    EXPECT_EQ(gold.Quantity(), 0);
    EXPECT_EQ(gold.LastChange(), -50);
    EXPECT_FALSE(gold.Spend(1));
    EXPECT_FALSE(gold.Add(-3));
    EXPECT_EQ(gold.Quantity(), 0);
}

TEST_F(CurrencyTest, AdItemPurchaseThatWouldGoNegativeIsRefusedAndNothingIsSaved) {
    Currencies().LoadSaveFromString("");
    CurrencySO& gold = Currency("Gold");
    gold.SetNewBalance(10);
    // SetNewBalance alone would leave "Currencies" unwritten, so this gives the later comparison a
    // real text.
    gold.Save();
    const std::string savedBefore = SaveLoad::GetString("Currencies");
    PurchasableItemSO& radio = Item("Radio");  // an ad item priced 30 Gold
    int acquired = 0;
    radio.OnAcquired.Add([&] { ++acquired; });

    EXPECT_TRUE(radio.CanBePurchased()) << "an ad item counts as affordable whatever the balance";
    EXPECT_FALSE(radio.BuyWithCurrency());
    EXPECT_EQ(gold.Quantity(), 10);
    EXPECT_EQ(W().Prefs().GetInt("CurrencyGold"), 10);
    EXPECT_EQ(SaveLoad::GetString("Currencies"), savedBefore);
    EXPECT_FALSE(W().Prefs().HasKey("P_Item_Radio"));
    EXPECT_EQ(radio.Quantity(), 0);
    EXPECT_EQ(acquired, 0);

    // 10 + 20 reaches the price of 30 exactly, so the same purchase now succeeds and the event
    // fires once.
    gold.Add(20);
    EXPECT_TRUE(radio.BuyWithCurrency());
    EXPECT_EQ(gold.Quantity(), 0);
    EXPECT_EQ(acquired, 1);
}

TEST_F(CurrencyTest, DamagedSavedBalancesLoadWithoutLosingTheRealOne) {
    // Set before the collection is first used, because its constructor reads the preferences.
    W().Prefs().SetInt("CurrencyGold", 120);
    W().Prefs().SetInt("CurrencySilver", -7);
    W().Prefs().SetString("Currencies", "Gold=-5/Gems=3/Silver=-7");
    engine::LogCapture cap;
    Currencies().LoadSaveFromString(SaveLoad::GetString("Currencies"));
    // Gold keeps 120 from its preference since -5 is refused, Gems takes 3 from the text, and
    // Silver, refused in both places, stays at 0.
    EXPECT_EQ(Held(), (std::vector<int>{120, 3, 0}));
    EXPECT_TRUE(cap.ContainsWarning("Cannot load CurrencySilver  from value < 0:-7"));
}

TEST_F(CurrencyTest, OwnershipIsReadBackAfterARestart) {
    Currencies().LoadSaveFromString("");
    Currency("Gold").SetNewBalance(100);
    ASSERT_TRUE(Item("Helmet").BuyWithCurrency());
    EXPECT_EQ(W().Prefs().GetInt("P_Item_Helmet"), 1);

    hw.Restart();
    Currencies().LoadSaveFromString(SaveLoad::GetString("Currencies"));
    EXPECT_TRUE(Item("Helmet").IsPurchased());
    EXPECT_EQ(Item("Helmet").Quantity(), 1);
    EXPECT_FALSE(Item("Radio").IsPurchased());
    // 100 less the 50 spent on the Helmet, read back after the restart.
    EXPECT_EQ(Currency("Gold").Quantity(), 50);
}

TEST_F(CurrencyTest, ItemPurchaseFlagsFollowPriceAndKind) {
    Currencies().LoadSaveFromString("");
    EXPECT_TRUE(Item("FreeHat").IsPurchased());  // free and not an ad item
    PurchasableItemSO& poster = Item("Poster");  // a free ad item
    // Being free does not make an ad item owned; it still has to be bought.
    EXPECT_FALSE(poster.IsPurchased());
    EXPECT_TRUE(poster.CanBePurchased());
    EXPECT_TRUE(poster.BuyWithCurrency());
    EXPECT_TRUE(poster.IsPurchased());

    Currency("Gold").SetNewBalance(5);
    PurchasableItemSO& snack = Item("Snack");  // consumable: used, never owned
    EXPECT_TRUE(snack.BuyWithCurrency());
    EXPECT_FALSE(snack.IsPurchased());
    EXPECT_EQ(snack.Quantity(), 0);
    EXPECT_FALSE(W().Prefs().HasKey("P_Item_Snack"));
    EXPECT_EQ(Currency("Gold").Quantity(), 0);
}

TEST_F(CurrencyTest, AddingStopsAtTheIntLimit) {
    Currencies().LoadSaveFromString("");
    CurrencySO& gold = Currency("Gold");
    gold.SetNewBalance(std::numeric_limits<int>::max() - 5);
    EXPECT_TRUE(gold.Add(100));
    EXPECT_EQ(gold.Quantity(), std::numeric_limits<int>::max());
    EXPECT_EQ(W().Prefs().GetInt("CurrencyGold"), std::numeric_limits<int>::max());
    // Consume adds, so this asks for the maximum on top of the maximum; the 64-bit sum is cut back
    // again.
    gold.Consume(std::numeric_limits<int>::max());
    EXPECT_EQ(gold.Quantity(), std::numeric_limits<int>::max());
}

TEST_F(CurrencyTest, ALackingCurrencyAsksTheStoreScreenForTheItemsThatGiveIt) {
    Currencies().LoadSaveFromString("");
    {
        engine::LogCapture cap;
        // No listener is attached yet, so the request ends in a warning.
        Currency("Gems").InsufficientQuanity();
        EXPECT_TRUE(cap.ContainsWarning("No store screen to show the store items for CurrencyGems"));
    }
    std::vector<std::vector<std::string>> requests;
    CurrencySO::StoreScreenRequested().Add([&](const std::vector<SO_ItemIAP*>& items) {
        std::vector<std::string> ids;
        for (const SO_ItemIAP* item : items) ids.push_back(item->IAP_ID());
        requests.push_back(ids);
    });
    Currency("Gems").InsufficientQuanity();
    Currency("Gold").InsufficientQuanity();
    Currency("Silver").InsufficientQuanity();
    // Silver has no store item that gives it, yet the request still arrives, with an empty list.
    EXPECT_EQ(requests, (std::vector<std::vector<std::string>>{{"helmet"}, {"tyres"}, {}}));
}

TEST_F(CurrencyTest, SimpleRewardHandsOutItsCurrencyOrItem) {
    Currencies().LoadSaveFromString("");
    auto* gold = W().CreateObject("Gold Reward")->AddComponent<SimpleReward>();
    gold->reward = "Gold";
    gold->amount = 40;
    gold->ComsumeReward();
    gold->ComsumeReward();
    EXPECT_EQ(Currency("Gold").Quantity(), 80);

    auto* helmet = W().CreateObject("Helmet Reward")->AddComponent<SimpleReward>();
    helmet->reward = "Helmet";
    helmet->ComsumeReward();
    EXPECT_TRUE(Item("Helmet").IsPurchased());

    auto* ghost = W().CreateObject("Ghost Reward")->AddComponent<SimpleReward>();
    ghost->reward = "Ghost";
    ghost->amount = 5;
    engine::LogCapture cap;
    ghost->ComsumeReward();
    EXPECT_TRUE(cap.ContainsError("SimpleReward on 'Ghost Reward': reward 'Ghost' names no currency or item"));
}

TEST_F(CurrencyTest, TheFirstLeaderboardManagerRegistersItsCurrencyAndReadsItsBestScore) {
    Currencies().LoadSaveFromString("");
    W().Prefs().SetInt("BestScoreGems", 77);
    W().Prefs().SetInt("BestScoreGold", 12);
    // Its currency name is empty, so its Start returns before registering and Gems can take the
    // slot.
    auto* unset = W().CreateObject("Unset")->AddComponent<CurrencyLeaderboardManager>();
    auto* gems = W().CreateObject("Gems Board")->AddComponent<CurrencyLeaderboardManager>();
    gems->leaderboardCurrency = "Gems";
    // Runs Start for the first two managers before the Gold one exists, which fixes who registers
    // first.
    W().Frame(0);
    (void)unset;
    auto* gold = W().CreateObject("Gold Board")->AddComponent<CurrencyLeaderboardManager>();
    gold->leaderboardCurrency = "Gold";
    W().Frame(0);
    EXPECT_EQ(CurrencyLeaderboardManager::m_leaderboardCurrency(), &Currency("Gems"));
    EXPECT_EQ(CurrencyLeaderboardManager::BestScore(), 77);
    EXPECT_EQ(Currency("Gems").OnQuanityChanged.Count(), 1);
    EXPECT_EQ(Currency("Gold").OnQuanityChanged.Count(), 0) << "a second manager registers nothing";
    Currency("Gems").Add(5);  // reports nowhere
    LeaderboardController::SetNewHS(5, "Gems");
    EXPECT_EQ(W().Prefs().GetInt("BestScoreGems"), 77);

    hw.Restart();
    EXPECT_EQ(CurrencyLeaderboardManager::m_leaderboardCurrency(), nullptr) << "a new run registers afresh";
}

TEST_F(CurrencyTest, MissingCurrencyAssetIsLoggedAndRetried) {
    // This world has no currency file, and it becomes the current one, so Collection() looks
    // there.
    engine::testing::HeadlessWorld bare;
    engine::LogCapture cap;
    EXPECT_EQ(CurrencyCollectionSO::Collection(), nullptr);
    EXPECT_TRUE(cap.ContainsError("Failed to load CollectionSO from Resources/CURRENCIES"));
    bare.AddFile("resources/CURRENCIES.json", testing::kTestCurrencies);
    // The failed load stored no collection, so this call loads again and finds the file.
    EXPECT_NE(CurrencyCollectionSO::Collection(), nullptr);
}

}  // namespace
}  // namespace game
