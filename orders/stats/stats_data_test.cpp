/*
 * Checks statistics and achievements from plain arithmetic up to the screen that shows them. Most
 * tests take a headless world with a small collection file, change totals through Add and let
 * world time pass, because notifications and saves of a total are delayed and show up only after
 * Advance. Totals are then compared with the save store, levels with the wallet. The later tests
 * put a recorder, a round reset and the achievement screen on top of the same shared collection.
 * The goal formula is tested without a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/game_components.hpp"
#include "frame/utilities/digit_formatter.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/stats/achievement_screen.hpp"
#include "orders/stats/player_stats_recorder.hpp"
#include "orders/stats/stats_data.hpp"

namespace game {
namespace {

// Linear goals on a base of 50 give 50, then 100, which the collecting tests rely on. StorageMult
// 10 means ten stored units per shown unit. Fields left out keep their defaults, and NoSuchStat
// matches no field, so the resolved list has two entries.
constexpr const char* kCollection = R"({
  "DriveDistance": {"statName": "drive", "StorageMult": 10,
    "LinkedAchievements": [{"name": "Driver", "progressionType": 0, "baseRequirement": 50, "rewardPerLevel": 25}]},
  "CarAirTime": {"statName": "air"},
  "TurboCount": {"statName": "turbo"},
  "AllStats": ["DriveDistance", "TurboCount", "NoSuchStat"]
})";

class StatsTest : public ::testing::Test {
protected:
    // The file has to be in place before a test first calls StatsCollection(), since the
    // collection is loaded once and then held for the run.
    StatsTest() {
        engine::RegisterUiComponents();
        RegisterGameComponents();
        hw.AddFile("resources/StatsCollectionSO.json", kCollection);
    }

    // Coins is added while its object is inactive, and one frame runs after activation before the
    // wallet is used. A test that needs a missing wallet simply doesn't call this.
    Coins* MakeWallet() {
        engine::GameObject* go = w().CreateObject("Wallet");
        go->SetActive(false);
        auto* coins = go->AddComponent<Coins>();
        go->SetActive(true);
        w().RunFrames(1);
        return coins;
    }

    engine::World& w() { return hw.GetWorld(); }
    engine::testing::HeadlessWorld hw;
};

// The exponential goals fit base + base * level^1.2, rounded down to a step that grows with the
// value: level 2 gives 100 + 229.7 = 329.7 and a goal of 325, level 5 gives 789.9 and 750. The
// linear row is 50 * (3 + 1) = 200. The two huge levels must stop at the largest int instead of
// overflowing.
TEST(AchievementGoals, FollowTheirFormulaWithStepwiseRounding) {
    const struct {
        AchievementData::ProgressionType type;
        int base;
        int level;
        int goal;
    } cases[] = {
        {AchievementData::ProgressionType::Exponential, 100, 0, 100},
        {AchievementData::ProgressionType::Exponential, 100, 1, 200},
        {AchievementData::ProgressionType::Exponential, 100, 2, 325},
        {AchievementData::ProgressionType::Exponential, 100, 3, 470},
        {AchievementData::ProgressionType::Exponential, 100, 4, 600},
        {AchievementData::ProgressionType::Exponential, 100, 5, 750},
        {AchievementData::ProgressionType::Exponential, 100, 10, 1650},
        {AchievementData::ProgressionType::Exponential, 100, 40, 8000},    // 8,465: to 500 above 5,000
        {AchievementData::ProgressionType::Exponential, 100, 150, 40000},  // to 5,000 above 35,000
        {AchievementData::ProgressionType::Exponential, 7, 1, 14},         // 20 and below unchanged
        {AchievementData::ProgressionType::Exponential, 100, 100'000'000, 2'147'483'647},
        {AchievementData::ProgressionType::Linear, 50, 3, 200},
        {AchievementData::ProgressionType::Custom, 0, 2, 60},
        {AchievementData::ProgressionType::Custom, 5, 100'000, 2'147'483'647},
    };
    for (const auto& c : cases) {
        // A new object per row keeps the default exponent of 1.2 and has no linked statistic, so
        // the goal must not depend on one.
        AchievementData a;
        a.progressionType = c.type;
        a.baseRequirement = c.base;
        EXPECT_EQ(a.CalculateNextGoal(c.level), c.goal) << static_cast<int>(c.type) << " L" << c.level;
    }
}

// Times add up from the first Add: the second change comes at 0.5 s, and the check at 1.1 s finds
// one callback. The 0.9 s delay therefore runs from the first change; restarted by the second, it
// would end at 1.4 s. The save is due after 5 s and is checked at 5.6 s, when it holds 3 + 4 = 7.
// The last Add begins a new delay for both.
TEST_F(StatsTest, ChangesWithinTheDelayGiveOneCallbackAndOneSaveOfTheSum) {
    StatsCollectionSO* stats = StatsCollection();
    ASSERT_NE(stats, nullptr);
    StatsData& drive = stats->DriveDistance;
    int callbacks = 0;
    drive.OnValueChanged.Add([&] { ++callbacks; });
    drive.Add(3);
    w().Advance(0.5);
    drive.Add(4);
    drive.Add(0);
    w().Advance(0.6);
    EXPECT_EQ(callbacks, 1) << "one notification for both changes";
    EXPECT_FALSE(w().Prefs().HasKey("drive")) << "the save waits its interval";
    w().Advance(4.5);
    EXPECT_EQ(w().Prefs().GetInt("drive"), 7);
    drive.Add(1);
    w().Advance(1.0);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(w().Prefs().GetInt("drive"), 7);
    w().Advance(4.5);
    EXPECT_EQ(w().Prefs().GetInt("drive"), 8);
}

TEST_F(StatsTest, TheLargerOfTheStoredAndTheMemoryTotalWins) {
    const struct {
        int stored, memory, total;
    } cases[] = {{40, 10, 40}, {5, 10, 10}};
    for (const auto& c : cases) {
        // Each case needs its own statistic, because the merge happens once per object and a
        // reused one would keep the first result.
        StatsData stat;
        stat.statName = "turbo";
        w().Prefs().SetInt("turbo", c.stored);
        stat.totalValue = c.memory;
        stat.CheckInit();
        EXPECT_EQ(stat.TotalValue(), c.total) << c.stored;
        // A much larger stored value is planted after the merge, so a second merge would show up
        // as a total of 1000.
        w().Prefs().SetInt("turbo", 1000);
        stat.CheckInit();
        EXPECT_EQ(stat.TotalValue(), c.total) << "merged once per run";
    }
}

TEST_F(StatsTest, ATotalFromOutsideOnlyGrowsAndStaysWithinItsBound) {
    StatsData stat;
    stat.statName = "outside";
    stat.totalValue = 50;
    stat.SetValueFromServer(20);
    EXPECT_EQ(stat.TotalValue(), 50);
    stat.SetValueFromServer("not a number");
    EXPECT_EQ(stat.TotalValue(), 50);
    stat.SetValueFromServer(" 70 ");
    EXPECT_EQ(stat.TotalValue(), 70);
    // Two billion still fits an int, so this tests the clamp and not an overflow while parsing.
    stat.SetValueFromServer(2'000'000'000);
    EXPECT_EQ(stat.TotalValue(), StatsData::kMaxTotalFromOutside);
}

TEST_F(StatsTest, CollectingPaysTheRewardIntoTheWalletAndRaisesTheGoal) {
    Coins* coins = MakeWallet();
    StatsCollectionSO* stats = StatsCollection();
    ASSERT_NE(stats, nullptr);
    AchievementData& driver = stats->DriveDistance.LinkedAchievements.at(0);
    ASSERT_EQ(driver.LinkedStat, &stats->DriveDistance);
    const int money = coins->Coin();
    // One unit short of the first goal of 50; the single unit added later reaches it exactly,
    // which shows that the goal itself is enough.
    stats->DriveDistance.Add(49);
    EXPECT_FALSE(driver.CollectReward()) << "below the goal nothing changes";
    EXPECT_EQ(driver.currentLevel, 0);
    stats->DriveDistance.Add(1);
    EXPECT_TRUE(driver.CanCollectReward());
    EXPECT_TRUE(driver.CollectReward());
    EXPECT_EQ(driver.currentLevel, 1);
    EXPECT_EQ(coins->Coin() - money, 25) << "the level's reward is paid";
    EXPECT_EQ(w().Prefs().GetInt("A_Driver_lvl"), 1);
    EXPECT_EQ(driver.NextGoal(), 100);
    // Collecting doesn't spend the statistic: the total is still 50, now measured against 100.
    EXPECT_FALSE(driver.CanCollectReward()) << "the new goal applies to the same total";

    // The wallet exists here, so the refusal comes from the null LinkedStat alone.
    AchievementData orphan;
    orphan.name = "Orphan";
    EXPECT_FALSE(orphan.CanCollectReward());
    EXPECT_FALSE(orphan.CollectReward());
}

TEST_F(StatsTest, WithoutAWalletTheLevelWaitsToBeCollected) {
    StatsCollectionSO* stats = StatsCollection();
    AchievementData& driver = stats->DriveDistance.LinkedAchievements.at(0);
    // 60 is above the goal of 50, which leaves the missing wallet as the only ground for refusal.
    // The level must stay at 0, or the reward would be lost.
    stats->DriveDistance.Add(60);
    EXPECT_FALSE(driver.CollectReward());
    EXPECT_EQ(driver.currentLevel, 0);
}

TEST_F(StatsTest, TheRecorderMeasuresOnAfterATeleport) {
    StatsCollectionSO* stats = StatsCollection();
    engine::GameObject* car = w().CreateObject("Car");
    car->AddComponent<PlayerStatsRecorder>();
    w().RunFrames(2);
    // Moves the car in one jump and then lets 0.2 s pass, so that the recorder sees the new
    // position before the total is read.
    auto sample = [&](glm::vec3 to) {
        car->GetTransform().SetPosition(to);
        w().Advance(0.2, 0.02);
    };
    sample({3.f, 0.f, 0.f});
    EXPECT_EQ(stats->DriveDistance.TotalValue(), 30) << "3 m at 10 units a metre";
    sample({2003.f, 0.f, 0.f});
    EXPECT_EQ(stats->DriveDistance.TotalValue(), 30) << "the jump itself is not driven distance";
    sample({2008.f, 0.f, 0.f});
    EXPECT_EQ(stats->DriveDistance.TotalValue(), 80) << "measuring goes on from where the car landed";
    // Each step of 0.0625 m is worth 0.625 units, less than one whole unit. Together they make
    // 1.25, so the total grows by 1 only if the fraction is carried over. The value is exact in
    // binary, which keeps float error out of the result.
    sample({2008.0625f, 0.f, 0.f});
    sample({2008.125f, 0.f, 0.f});
    EXPECT_EQ(stats->DriveDistance.TotalValue(), 81) << "slow motion adds up across samples";

    car->SetActive(false);
    car->GetTransform().SetPosition({2020.f, 0.f, 0.f});
    w().Advance(0.5, 0.02);
    EXPECT_EQ(stats->DriveDistance.TotalValue(), 81) << "a disabled recorder measures nothing";
}

TEST_F(StatsTest, ANewSceneStartsANewRoundOfTheSceneStatistics) {
    StatsCollectionSO* stats = StatsCollection();
    // Stored before the first Add, which must merge it before adding: 500 + 5 = 505. Merging
    // afterwards would take the larger of 500 and 5 and lose the new amount.
    w().Prefs().SetInt("air", 500);
    stats->CarAirTime.Add(5);
    stats->TurboCount.Add(2);
    w().CreateObject("Reset")->AddComponent<StatsRoundReseter>();
    w().RunFrames(1);
    EXPECT_TRUE(StatsRoundReseter::StartupReset());
    EXPECT_EQ(stats->CarAirTime.RoundValue(), 0);
    EXPECT_EQ(stats->CarAirTime.TotalValue(), 505);
    stats->CarAirTime.Add(3);
    // The first reset object also did the startup reset; this second one stands for a later scene
    // and must clear the 3 added since.
    w().CreateObject("Reset2")->AddComponent<StatsRoundReseter>();
    w().RunFrames(1);
    EXPECT_EQ(stats->CarAirTime.RoundValue(), 0);
    EXPECT_EQ(stats->CarAirTime.TotalValue(), 508) << "totals are kept";
    EXPECT_EQ(stats->TurboCount.RoundValue(), 2) << "turbo is not a round statistic";
}

TEST_F(StatsTest, TheScreenListsTheStatisticsAndItsAchievementRowCollects) {
    Coins* coins = MakeWallet();
    hw.AddFile("templates/Ach - Canvas.json", R"({"objects":[
        {"id":1,"name":"Canvas","components":[{"id":2,"type":"AchievementScreen","fields":{
            "mainContainer":{"ref":3},"_achContent":{"ref":4},"_statPrefab":{"ref":6},"_achPrefab":{"ref":9}}}]},
        {"id":3,"name":"Main","parent":1,"active":false},
        {"id":4,"name":"Content","parent":3},
        {"id":6,"name":"StatRow","parent":1,"active":false,"components":[
            {"id":7,"type":"StatDisplay","fields":{"_totalT":{"ref":8}}},{"id":8,"type":"Text"}]},
        {"id":9,"name":"AchRow","parent":1,"active":false,"components":[
            {"id":10,"type":"AchievementDisplay","fields":{"_progress":{"ref":11},"_collectRewardBtn":{"ref":12}}},
            {"id":11,"type":"Text"},{"id":12,"type":"Button"}]}]})");
    StatsCollectionSO* stats = StatsCollection();
    // The statistic row shows 1234 / 10 = 123.4, while the achievement row below compares the
    // stored 1234 with its goal and so reads 1.2K.
    stats->DriveDistance.Add(1234);
    AchievementScreen::ShowScreen();
    AchievementScreen* screen = AchievementScreen::Instance();
    ASSERT_NE(screen, nullptr);
    engine::Transform* content = screen->_achContent.Get();
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->ChildCount(), 2) << "one row per listed statistic, unknown names left out";
    auto* first = content->GetChild(0)->GetGameObject().GetComponent<StatDisplay>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->_totalT.Get()->GetText(), DigitFormatter::FormatNumber(123.4, 1));

    screen->PopulateContentAchievements();
    // Both screens fill the same content object, so the two statistic rows must be gone after this
    // frame, leaving the one achievement in the collection.
    w().RunFrames(1);
    ASSERT_EQ(content->ChildCount(), 1);
    auto* row = content->GetChild(0)->GetGameObject().GetComponent<AchievementDisplay>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->_progress.Get()->GetText(), "1.2K / 50");
    EXPECT_TRUE(stats->DriveDistance.FrequantCallbacks);
    const int money = coins->Coin();
    row->_collectRewardBtn.Get()->Press();
    EXPECT_EQ(coins->Coin() - money, 25);
    // No time passes after the press, so the row must show the new goal at once, without waiting
    // for the delayed callback.
    EXPECT_EQ(row->_progress.Get()->GetText(), "1.2K / 100");
}

}  // namespace
}  // namespace game
