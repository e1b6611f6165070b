/*
 * Runs the wallet, the player level and their on-screen counters in a headless world, and checks
 * both the live objects and what reaches the preference store. Components are added to inactive
 * objects, given their fields and only then switched on, so their start-up works from finished
 * settings. A wallet has its balance only after a frame has run, while a level is ready as soon as
 * it is switched on. Restart stands for a new launch over the same stored preferences, so the
 * tests build their objects anew after it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/interface/floating_text.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/interface/interface_components.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/scene_flow/scene_flow_components.hpp"
#include "frame/scene_flow/send_add_scene.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/complete_order_ui.hpp"
#include "frame/wallet/level.hpp"
#include "frame/wallet/ui_coin_load_stat.hpp"
#include "frame/wallet/ui_level_load_stat.hpp"
#include "frame/wallet/wallet_components.hpp"

namespace game {
namespace {

// Registers the component types before a test body runs, which lets the JSON scene of the repair
// test name Coins as a type.
class WalletTest : public ::testing::Test {
protected:
    WalletTest() {
        engine::RegisterUiComponents();
        RegisterInterfaceComponents();
        RegisterWalletComponents();
    }

    /// A wallet as a scene sets it up; it loads when its scene starts (next frame).
    Coins* MakeWallet(const std::string& name, int initCoin, bool isGarage) {
        engine::GameObject* go = w().CreateObject(name);
        // Inactive until the fields are set, so the wallet does not come alive with default values
        // of initCoin and isGarage.
        go->SetActive(false);
        auto* coins = go->AddComponent<Coins>();
        coins->initCoin = initCoin;
        coins->isGarage = isGarage;
        go->SetActive(true);
        return coins;
    }
    // The default of -1 tells a key that was never written from one that holds 0.
    int Stored(std::string_view key) { return w().Prefs().GetInt(key, -1); }

    // Asks for the world on each call instead of keeping a reference, so tests can go on using it
    // after Restart.
    engine::World& w() { return hw.GetWorld(); }
    engine::testing::HeadlessWorld hw;
};

TEST_F(WalletTest, FirstStartGivesTheInitialMoneyOnceAndLaterStartsReadTheStore) {
    Coins* coins = MakeWallet("Coins", 500, true);
    std::vector<int> crystals;
    // Subscribed before the first frame, so the list catches the total announced while the wallet
    // loads: a single 0.
    coins->CrystCheck.Add([&](int c) { crystals.push_back(c); });
    w().RunFrames(1);
    EXPECT_EQ(coins->Coin(), 500);
    EXPECT_EQ(Stored("coins"), 500);
    EXPECT_EQ(Stored("first_launch_v1"), 1);
    EXPECT_EQ(crystals, std::vector<int>{0});

    // Written past the wallet, which loaded 0 crystals. Neither the AddCoin below nor the shutdown
    // in Restart may put that 0 back over the 7.
    w().Prefs().SetInt("cryst", 7);
    coins->AddCoin(25);
    hw.Restart();
    Coins* again = MakeWallet("Coins", 500, true);
    w().RunFrames(1);
    EXPECT_EQ(again->Coin(), 525) << "the initial money is given on the very first start only";
    EXPECT_EQ(again->Cryst(), 7);
}

TEST_F(WalletTest, FirstStartWritesBothKeysEvenWhenTheyHoldZero) {
    // An initial sum of 0 is the case where skipping a write of an unchanged value would leave the
    // keys missing.
    MakeWallet("Coins", 0, true);
    w().RunFrames(1);
    EXPECT_TRUE(w().Prefs().HasKey("coins"));
    EXPECT_TRUE(w().Prefs().HasKey("cryst"));
    EXPECT_EQ(Stored("coins"), 0);
    EXPECT_EQ(Stored("cryst"), 0);
    EXPECT_EQ(Stored("first_launch_v1"), 1);
}

TEST_F(WalletTest, EarningSaturatesAtTheIntLimit) {
    // Marks the first start as done, so the wallet reads the stored balance instead of setting its
    // initial 0.
    w().Prefs().SetInt("first_launch_v1", 1);
    // Only 5 below the limit, so adding 100 would overflow a signed int; the balance must stop at
    // the maximum. The second AddCoin then starts from the limit itself.
    w().Prefs().SetInt("coins", std::numeric_limits<int>::max() - 5);
    Coins* coins = MakeWallet("Coins", 0, true);
    w().RunFrames(1);
    coins->AddCoin(100);
    EXPECT_EQ(Stored("coins"), std::numeric_limits<int>::max());
    coins->AddCoin(std::numeric_limits<int>::max());
    EXPECT_EQ(coins->Coin(), std::numeric_limits<int>::max());
}

TEST_F(WalletTest, ThePaymentOfTheRepairScenesWalletReachesTheGarageWalletWhenTheSceneCloses) {
    RegisterSceneFlowComponents();
    hw.AddScene("Repair", R"({"objects":[{"id":1,"name":"Repair Wallet",
        "components":[{"id":2,"type":"Coins","fields":{"initCoin":300}}]}]})");
    // Its first frame stores the initial 300, and the repair wallet works on that same stored
    // balance.
    Coins* garage = MakeWallet("GarageCoins", 300, true);
    w().RunFrames(1);
    std::vector<int> garageTotals;
    garage->CoinCheck.Add([&](int total) { garageTotals.push_back(total); });

    AdaptiveSceneController* scenes = AdaptiveSceneController::GetOrCreate();
    ASSERT_TRUE(scenes->LoadAdaptiveScene("Repair", SendAddScene{}, false));
    // The added scene and its wallet need frames to load and start; after that Instance() is the
    // repair wallet.
    w().RunFrames(2);
    Coins* repair = Coins::Instance();
    ASSERT_NE(repair, garage);
    EXPECT_TRUE(repair->Pay(120));
    // The garage wallet hears nothing at the moment of payment. It catches up when the scene
    // closes, with 300 - 120 = 180.
    ASSERT_TRUE(garageTotals.empty());

    ASSERT_TRUE(scenes->CloseAdaptiveScene(true));
    w().RunFrames(1);
    EXPECT_EQ(Coins::Instance(), garage);
    EXPECT_EQ(garageTotals, std::vector<int>{180}) << "the garage wallet shows what the repair scene left";
    // If the garage wallet still held the 300 it loaded, this save would hand the 120 back.
    garage->SaveData();
    EXPECT_EQ(Stored("coins"), 180) << "a later save of the garage wallet does not undo the payment";
}

TEST_F(WalletTest, PayRefusesWhatTheMoneyDoesNotCoverAndKeepsTheBalance) {
    Coins* coins = MakeWallet("Coins", 100, false);
    engine::GameObject* shop = w().CreateObject("Shop");
    shop->SetActive(false);
    coins->ShopPanel = shop;
    w().RunFrames(1);
    std::vector<int> totals;
    coins->CoinCheck.Add([&](int total) { totals.push_back(total); });

    // The rows share one wallet, so each starts from the balance the row before it left: 100 - 0 =
    // 100, 100 - 30 = 70, then 71 and -5 are refused, 70 - 70 = 0, and 1 is refused. A cost equal
    // to the balance is paid, and a cost of 0 counts as paid.
    const struct {
        int cost;
        bool paid;
        int balance;
    } cases[] = {{0, true, 100}, {30, true, 70}, {71, false, 70}, {-5, false, 70}, {70, true, 0}, {1, false, 0}};
    for (const auto& c : cases) {
        // Closed again for each row, so an open shop can only come from this row's Pay.
        shop->SetActive(false);
        EXPECT_EQ(coins->Pay(c.cost), c.paid) << c.cost;
        EXPECT_EQ(Stored("coins"), c.balance) << c.cost;
        EXPECT_EQ(shop->ActiveSelf(), !c.paid) << "a refusal opens the shop: " << c.cost;
    }
    // Drops the totals raised by the payments; an empty list then proves that the negative amount
    // raised none.
    totals.clear();
    coins->AddCoin(-1);
    EXPECT_TRUE(totals.empty()) << "a negative amount changes nothing";
    EXPECT_EQ(Stored("coins"), 0);
}

// Each change has to start from the stored balance and not from the wallet's own copy: 100 + 100 =
// 200, 200 - 150 = 50, 50 + 10 = 60. A garage wallet that trusted its own 200 would store 210 and
// undo the payment.
TEST_F(WalletTest, TwoWalletsOnTheSameKeysAgreeOnTheStoredBalance) {
    Coins* garage = MakeWallet("GarageCoins", 100, true);
    w().RunFrames(1);
    Coins* repair = MakeWallet("RepairCoins", 100, false);
    w().RunFrames(1);
    EXPECT_EQ(Coins::Instance(), repair) << "the wallet created last is in use";
    std::vector<int> garageTotals;
    garage->CoinCheck.Add([&](int total) { garageTotals.push_back(total); });

    garage->AddCoin(100);
    EXPECT_TRUE(repair->Pay(150));
    garage->AddCoin(10);
    EXPECT_EQ(Stored("coins"), 60) << "the repair scene's spending is not undone by the garage wallet";
    EXPECT_EQ(repair->Coin(), 60);
    EXPECT_FALSE(repair->Pay(61));

    // Raises the controller's event directly, so the hand-over is tested without loading a scene.
    AdaptiveSceneController::GetOrCreate()->OnSceneClosed.Raise(true);
    EXPECT_EQ(Coins::Instance(), garage) << "the open world's wallet takes over when the scene closes";
    // 200 and the first 60 come from the garage wallet's own two AddCoin calls, the last 60 from
    // the hand-over. The repair wallet's payment did not reach these listeners.
    EXPECT_EQ(garageTotals, (std::vector<int>{200, 60, 60}));
}

TEST_F(WalletTest, CounterShowsTheWalletsTotals) {
    Coins* coins = MakeWallet("Coins", 40, false);
    w().RunFrames(1);
    engine::GameObject* go = w().CreateObject("Counter");
    go->SetActive(false);
    auto* counter = go->AddComponent<UICoinLoadStat>();
    auto* money = w().CreateObject("Money")->AddComponent<engine::Text>();
    auto* crystals = w().CreateObject("Crystals")->AddComponent<engine::Text>();
    counter->coinText = money;
    counter->crestText = crystals;
    counter->_coins = coins;
    go->SetActive(true);
    // No total has changed since the counter was switched on, so it must have read the wallet's
    // current 40 itself and not waited for an event.
    EXPECT_EQ(money->GetText(), "40");
    coins->AddCoin(2);
    coins->SetCryst(3);
    EXPECT_EQ(money->GetText(), "42");
    EXPECT_EQ(crystals->GetText(), "3");
    w().Destroy(go);
    // The destroyed counter goes during this frame; the AddCoin after it would otherwise call into
    // an object that no longer exists.
    w().RunFrames(1);
    coins->AddCoin(1);
    EXPECT_EQ(coins->CoinCheck.Count(), 0) << "the counter unsubscribed when it went";
}

// Adds a language list to the wallet fixture for the translated toast and counter texts, which the
// tests expect in English.
class LevelTest : public WalletTest {
protected:
    LevelTest() { hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})"); }

    /// A level with needs 0, 100, 200, ... and a top level of 6; reads the store when created.
    Level* MakeLevel(const std::string& record = "") {
        // With no record given the store is left alone, so a level can be made from what an
        // earlier one wrote.
        if (!record.empty()) w().Prefs().SetString("levels", record);
        engine::GameObject* go = w().CreateObject("Level");
        go->SetActive(false);
        auto* level = go->AddComponent<Level>();
        level->maxLevel = 6;
        // The index is the current level: expOnLevel[1] = 100 is what level 1 needs to reach level
        // 2. The last index is 5, so the top level 6 has no entry.
        level->expOnLevel = {0, 100, 200, 300, 400, 500};
        go->SetActive(true);
        return level;
    }
};

TEST_F(LevelTest, ExperienceLevelsUpAndAnnouncesEachLevel) {
    // A record holds level, experience and order count, in that order. In the first row 90 + 30 =
    // 120 covers the 100 that level 1 needs, which leaves level 2 with 20. In the fourth, 450 +
    // 600 - 500 leaves 550 at level 6, where the last row shows that experience only piles up.
    const struct {
        const char* record;
        int add;
        int level, exp;
        std::vector<int> announced;
    } cases[] = {
        {"1 90 2", 30, 2, 20, {2}},
        {"1 0 0", 500, 2, 400, {2}},  // one level per check; the surplus carries over
        {"2 0 0", 99, 2, 99, {}},
        {"5 450 0", 600, 6, 550, {6}},
        {"6 5 0", 1000, 6, 1005, {}},
    };
    for (const auto& c : cases) {
        Level* level = MakeLevel(c.record);
        std::vector<int> announced;
        Level::OnLevelUp().Add([&](int n) { announced.push_back(n); });
        // Starts at 4 so that the reset to 0 on a level-up can be seen.
        w().Prefs().SetInt(Level::kCurrentOrderForLevelKey, 4);
        level->Addlevel(c.add);
        EXPECT_EQ(level->LevelID(), c.level) << c.record;
        EXPECT_EQ(level->Exp(), c.exp) << c.record;
        EXPECT_EQ(announced, c.announced) << c.record;
        if (!c.announced.empty()) {
            EXPECT_EQ(level->NumeratorOrder, 0) << "a new level starts its order count again";
            EXPECT_EQ(Stored(Level::kCurrentOrderForLevelKey), 0) << "the tuning offer of the level is reset";
            EXPECT_EQ(w().Prefs().GetString("levels"), level->Record()) << "a level-up writes the record";
        }
        // The event is static and outlives the level. A handler left on it would write into this
        // row's vector after that is gone.
        Level::OnLevelUp().Clear();
        w().Destroy(&level->GetGameObject());
        // A level writes its record when it is destroyed. Running the frame here gets that done
        // before the next row stores its own record, which it would otherwise overwrite.
        w().RunFrames(1);
    }
}

TEST_F(LevelTest, ASurplusCrossingTwoThresholdsAnnouncesEachLevelOnSuccessiveChecks) {
    Level* level = MakeLevel("1 0 0");
    std::vector<int> announced;
    Level::OnLevelUp().Add([&](int n) { announced.push_back(n); });
    level->Addlevel(500);  // 500 >= 100: level 2 with 400
    EXPECT_EQ(announced, (std::vector<int>{2}));
    // Adding nothing still runs the level check, so a carried surplus can be used up without new
    // experience.
    level->Addlevel(0);  // the carried 400 >= 200: level 3 with 200
    EXPECT_EQ(announced, (std::vector<int>{2, 3}));
    EXPECT_EQ(level->LevelID(), 3);
    EXPECT_EQ(level->Exp(), 200);
    Level::OnLevelUp().Clear();
}

TEST_F(LevelTest, ExperienceSaturatesAtTheIntLimitsAndANegativeAmountTakesExperienceAway) {
    const int kMax = std::numeric_limits<int>::max();
    const int kMin = std::numeric_limits<int>::min();
    // The maximum is 2147483647, so 2147483600 has room for 47 more and adding 1000 must clamp. At
    // the other end -10 plus the minimum must stop at the minimum. Losing 30 of 50 leaves 20 and
    // does not lower the level.
    const struct {
        const char* record;
        int add;
        int exp;
    } cases[] = {
        {"6 2147483600 0", 1000, kMax},  // at the top level experience keeps growing, up to the limit
        {"6 5 0", kMax, kMax},
        {"2 50 0", -30, 20},
        {"2 -10 0", kMin, kMin},
    };
    for (const auto& c : cases) {
        Level* level = MakeLevel(c.record);
        level->Addlevel(c.add);
        EXPECT_EQ(level->Exp(), c.exp) << c.record << " + " << c.add;
        w().Destroy(&level->GetGameObject());
        w().RunFrames(1);
    }
}

TEST_F(LevelTest, StoredRecordLoadsAndADamagedOneKeepsALevel) {
    // This 4 must not turn up in a result: reading the first row's record replaces it with 7, and
    // the next three rows fall back to that 7.
    w().Prefs().SetInt("Player_Level_Key", 4);
    // The order of the rows matters, because an unusable level field falls back to the level read
    // before. Each field is judged alone: "3 abc -2" keeps level 3 and takes 0 for the other two.
    // Level 7 lies above the top level of 6 and is kept as stored.
    const struct {
        const char* record;
        int level, exp, orders;
    } cases[] = {
        {"7 35 1", 7, 35, 1},
        {"x 35 1", 7, 35, 1},  // the typed copy made by the read above
        {"0 10 0", 7, 10, 0},
        {"-3 10 0", 7, 10, 0},
        {"3 abc -2", 3, 0, 0},  // a negative order count reads as none
        {"3 -15 1", 3, -15, 1},
        {"5 10", 1, 0, 0},  // fewer than three fields: a fresh start
    };
    for (const auto& c : cases) {
        Level* level = MakeLevel(c.record);
        EXPECT_EQ(level->LevelID(), c.level) << c.record;
        EXPECT_EQ(level->Exp(), c.exp) << c.record;
        EXPECT_EQ(level->NumeratorOrder, c.orders) << c.record;
        int ups = 0;
        Level::OnLevelUp().Add([&](int) { ++ups; });
        // Runs the level check without changing the experience, so a level-up here could only come
        // from the loaded values.
        level->Addlevel(0);
        EXPECT_EQ(ups, 0) << "no level-up out of a damaged record: " << c.record;
        Level::OnLevelUp().Clear();
        w().Destroy(&level->GetGameObject());
        w().RunFrames(1);
    }
}

TEST_F(LevelTest, OrdersCountDownNotBelowZeroAndTheRecordIsWrittenOnPauseAndDestroy) {
    Level* level = MakeLevel("2 10 1");
    level->DownOrder();
    // The count is already 0 here, and a second call must leave it there.
    level->DownOrder();
    EXPECT_EQ(level->NumeratorOrder, 0);
    // 10 + 30 = 40 stays below the 200 that level 2 needs, so there is no level-up to write the
    // record.
    level->Addlevel(30);
    EXPECT_EQ(w().Prefs().GetString("levels"), "2 10 1") << "experience without a level-up waits for pause or destroy";
    w().ApplicationPause(true);
    EXPECT_EQ(w().Prefs().GetString("levels"), "2 40 0");
    level->Addlevel(5);
    // There is no pause after the last 5 points, so only the destruction can have stored the 45.
    w().Destroy(&level->GetGameObject());
    w().RunFrames(1);
    EXPECT_EQ(w().Prefs().GetString("levels"), "2 45 0");
    hw.Restart();
    EXPECT_EQ(MakeLevel()->Exp(), 45);
}

TEST_F(LevelTest, CompletedOrdersToastWhereANoticeExistsAndWorkWithoutOne) {
    Level* level = MakeLevel("1 0 0");
    level->UpOrder(40, 500);
    // UpOrder takes the experience as its first argument and UpTuningOrder as its second. 40 + 40
    // = 80 shows that neither 500 was counted, and it stays below the 100 that would raise the
    // level.
    level->UpTuningOrder(500, 40);
    EXPECT_EQ(level->Exp(), 80) << "no notice in this scene: the experience still counts";

    engine::GameObject* canvasGo = w().CreateObject("Canvas");
    canvasGo->AddComponent<engine::Canvas>();
    auto* canvas = canvasGo->ReplaceTransform<engine::RectTransform>();
    engine::GameObject* tmpl = w().CreateObject("Toast");
    // The template carries a FloatingText of its own. It stays inactive, so the search below finds
    // the spawned copy alone.
    tmpl->SetActive(false);
    tmpl->AddComponent<engine::Text>();
    tmpl->AddComponent<FloatingText>();
    auto* spawner = w().CreateObject("Spawner")->AddComponent<FloatingTextSpawner>();
    spawner->floatingTextPrefab = tmpl;
    spawner->parentCanvas = canvas;
    auto* notice = w().CreateObject("Notice")->AddComponent<CompleteOrderUI>();
    notice->OrderComplete = TranslatableString({{"en", "Order complete!"}, {"ru", "Заказ выполнен!"}});

    level->UpOrder(10, 500);
    const auto toasts = w().FindObjectsOfType<FloatingText>();
    // Stops the test on a wrong count, since the next line reads the first element.
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->GetComponent<engine::Text>()->GetText(), "Order complete!");
}

TEST_F(LevelTest, CounterShowsTheLevelAndIsFullAtTheLastLevel) {
    Level* level = MakeLevel("2 50 0");
    engine::GameObject* go = w().CreateObject("LevelCounter");
    go->SetActive(false);
    auto* counter = go->AddComponent<UILevelLoadStat>();
    auto* label = w().CreateObject("LevelText")->AddComponent<engine::Text>();
    auto* slider = w().CreateObject("Bar")->AddComponent<engine::Slider>();
    counter->text = label;
    counter->slider = slider;
    counter->_level = level;
    counter->format = TranslatableString({{"en", "Level {0}"}, {"ru", "Уровень {0}"}});
    go->SetActive(true);
    EXPECT_EQ(label->GetText(), "Level 2");
    // Level 2 needs 200, and 50 / 200 = 0.25.
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);

    level->Addlevel(3000);
    // The surplus shrinks by one level's need per check: 3050 - 200 = 2850, then 2550, 2150 and
    // 1650 at level 6. The limit of 10 makes a level that stops rising fail the test instead of
    // hanging it.
    for (int i = 0; i < 10 && level->LevelID() < 6; ++i) level->Addlevel(0);  // one level per check
    EXPECT_EQ(level->LevelID(), 6);
    EXPECT_EQ(level->GetExpOnLevelUp(), 0) << "the last level needs nothing";
    EXPECT_EQ(label->GetText(), "Level 6");
    EXPECT_FLOAT_EQ(slider->Value(), 1.f) << "a full bar, not a division by zero";
}

}  // namespace
}  // namespace game
