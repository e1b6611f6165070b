/*
 * Drives the quest manager in a headless world with a three-quest chain and checks its counts,
 * payments, saved keys and panels. The fixture builds the wallet, the manager and the views; a
 * test sets the tutorial flag or the saved keys first where it needs them, then calls MakeManager,
 * which runs the manager's start. Payments are measured as differences from the coins held at the
 * beginning, and the two panels are read back through their text objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_components.hpp"
#include "frame/game_components.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"

namespace game {
namespace {

std::shared_ptr<const QuestData> Quest(std::string id, QuestTaskType type, int required, int coins, int xp) {
    auto q = std::make_shared<QuestData>();
    q->questId = std::move(id);
    q->description = TranslatableString({{"en", "Do " + q->questId}});
    q->taskType = type;
    q->requiredCount = required;
    q->rewardCoins = coins;
    q->rewardXP = xp;
    return q;
}

class QuestTest : public ::testing::Test {
protected:
    QuestTest() {
        engine::RegisterUiComponents();
        RegisterGameComponents();
        hw.AddFile("resources/Languages.json", R"({"languagesCodes":["en","ru"]})");
        // Targets 2, 1 and 3 with rewards of 100, 50 and 10 coins: distinct sums, so a wrong or
        // double payment shows in the total.
        chain = {Quest("buy", QuestTaskType::BuyCar, 2, 100, 30), Quest("sell", QuestTaskType::SellCar, 1, 50, 10),
                 Quest("repair", QuestTaskType::RepairCar, 3, 10, 5)};
    }

    void MakeWalletAndLevel() {
        engine::GameObject* go = w().CreateObject("Wallet");
        go->SetActive(false);
        coins = go->AddComponent<Coins>();
        go->SetActive(true);
        engine::GameObject* lv = w().CreateObject("Level");
        lv->SetActive(false);
        level = lv->AddComponent<Level>();
        // Thresholds of 1000 lie far above the chain's 30 + 10 + 5 = 45 XP, so Exp() can be read
        // as a plain sum.
        level->expOnLevel = std::vector<int>(24, 1000);
        lv->SetActive(true);
    }

    /// A manager with the chain, its HUD panel and its list; started at once.
    QuestManager* MakeManager() {
        engine::GameObject* go = w().CreateObject("Quests");
        // Kept inactive until the chain and both panels are attached, because Start reads the
        // chain and draws to the panels.
        go->SetActive(false);
        auto* manager = go->AddComponent<QuestManager>();
        manager->SetQuests(chain);

        engine::GameObject* hud = w().CreateObject("QuestHud");
        main = hud->AddComponent<QuestMainPanel>();
        descPanel = w().CreateObject("Desc");
        main->DescriptionPanel = descPanel;
        main->descriptionText = w().CreateObject("DescText")->AddComponent<engine::Text>();
        main->progressText = w().CreateObject("ProgText")->AddComponent<engine::Text>();
        manager->mainPanel = main;

        engine::GameObject* list = w().CreateObject("QuestList");
        listPanel = list->AddComponent<QuestListPanel>();
        engine::GameObject* row = w().CreateObject("Row");
        auto* item = row->AddComponent<QuestListItem>();
        item->progressText = w().CreateObject("RowProgress")->AddComponent<engine::Text>();
        // The text and the ready mark are children of the row, so each copy made by BindList gets
        // its own and rows can show different values.
        item->progressText.Get()->GetTransform().SetParent(&row->GetTransform());
        item->stateReadyIamge = w().CreateObject("Ready");
        item->stateReadyIamge.Get()->GetTransform().SetParent(&row->GetTransform());
        // The template itself stays hidden; BindList activates the copies.
        row->SetActive(false);
        listPanel->itemPrefab = item;
        listPanel->contentRoot = &list->GetTransform();
        manager->listPanel = listPanel;

        go->SetActive(true);
        // One frame lets Start run, so the saved state is loaded and the panels are drawn before
        // the test looks.
        w().RunFrames(1);
        return manager;
    }

    // The manager reads this flag at every report, so it may be set before or after the manager is
    // made.
    void TutorialDone() { w().Prefs().SetInt(QuestManager::kTutorialCompleteKey, 1); }
    std::string HudProgress() const { return main->progressText.Get()->GetText(); }

    engine::World& w() { return hw.GetWorld(); }
    engine::testing::HeadlessWorld hw;
    std::vector<std::shared_ptr<const QuestData>> chain;
    Coins* coins = nullptr;
    Level* level = nullptr;
    // These pointers refer to objects in the world, and each MakeManager call points them at a new
    // set.
    QuestMainPanel* main = nullptr;
    QuestListPanel* listPanel = nullptr;
    engine::GameObject* descPanel = nullptr;
};

TEST_F(QuestTest, ReportsBeforeTheTutorialEndsChangeAndWriteNothing) {
    MakeWalletAndLevel();
    QuestManager* quests = MakeManager();
    // Removes the key so that its presence afterwards could come from the report alone.
    w().Prefs().DeleteKey(QuestManager::KEY_INDEX);
    // An amount of 5 would more than finish the first quest, whose target is 2, so the unset
    // tutorial flag is what holds the count at 0.
    quests->ReportTaskProgress(QuestTaskType::BuyCar, 5);
    EXPECT_EQ(quests->GetActiveQuest()->currentCount, 0);
    EXPECT_FALSE(w().Prefs().HasKey(QuestManager::KEY_INDEX));
    EXPECT_FALSE(w().Prefs().HasKey(QuestManager::KEY_COUNT));
}

TEST_F(QuestTest, ReportsAreCountedCappedPaidOnceAndMoveTheChainOn) {
    MakeWalletAndLevel();
    TutorialDone();
    QuestManager* quests = MakeManager();
    int completed = 0;
    std::vector<std::string> started;
    quests->OnQuestCompletedAndRewarded.Add([&](const std::shared_ptr<QuestProgress>&) { ++completed; });
    // Attached after Start has already begun "buy", which is why the expected list holds just
    // "sell" and "repair".
    quests->OnQuestStarted.Add([&](const std::shared_ptr<QuestProgress>& p) { started.push_back(p->data->questId); });
    const int money = coins->Coin();

    // One row per report: the deed, then the active quest, its count and the coins paid so far.
    // The last column is a running total, 100 and then 100 + 50 = 150.
    const struct {
        QuestTaskType type;
        int amount;
        const char* active;
        int count;
        int paid;
    } steps[] = {
        {QuestTaskType::SellCar, 1, "buy", 0, 0},   // another kind: ignored
        {QuestTaskType::BuyCar, 1, "buy", 1, 0},    // counted
        {QuestTaskType::BuyCar, -4, "buy", 1, 0},   // not a deed
        {QuestTaskType::BuyCar, 3, "sell", 0, 100}, // capped at 2, paid, moved on
        {QuestTaskType::BuyCar, 1, "sell", 0, 100}, // the finished quest takes nothing more
        {QuestTaskType::SellCar, 1, "repair", 0, 150},
    };
    for (const auto& s : steps) {
        quests->ReportTaskProgress(s.type, s.amount);
        // An assert rather than an expect, since the next lines dereference the active quest.
        ASSERT_NE(quests->GetActiveQuest(), nullptr);
        EXPECT_EQ(quests->GetActiveQuest()->data->questId, s.active) << s.amount;
        EXPECT_EQ(quests->GetActiveQuest()->currentCount, s.count) << s.amount;
        EXPECT_EQ(coins->Coin() - money, s.paid) << s.amount;
    }
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(started, (std::vector<std::string>{"sell", "repair"}));
    // 30 for "buy" and 10 for "sell".
    EXPECT_EQ(level->Exp(), 40) << "each quest's experience is added once";
    EXPECT_EQ(w().Prefs().GetInt(QuestManager::KEY_INDEX), 2);
    EXPECT_EQ(w().Prefs().GetString(QuestManager::KEY_ID), "repair");
    EXPECT_EQ(HudProgress(), "0/3");

    // Reaches the last target in one report: 10 more coins bring the total to 160, the index
    // becomes 3, and no active quest is left.
    quests->ReportTaskProgress(QuestTaskType::RepairCar, 3);
    EXPECT_EQ(quests->GetActiveQuest(), nullptr);
    EXPECT_FALSE(descPanel->ActiveSelf());
    EXPECT_EQ(main->descriptionText.Get()->GetText(), QuestMainPanel::kAllDoneText);
    quests->ReportTaskProgress(QuestTaskType::RepairCar, 1);
    EXPECT_EQ(coins->Coin() - money, 160) << "nothing is paid past the end of the chain";
}

// Each row is a saved state and what must come of it. The tutorial flag is not set here:
// restoring, and paying a quest left unpaid, do not pass through the gate in ReportTaskProgress.
TEST_F(QuestTest, TheFiveKeysRestoreTheChainWhenTheStoredIdMatches) {
    MakeWalletAndLevel();
    const struct {
        int index;
        const char* id;
        int count, done, claim;
        const char* active;
        int activeCount;
        int paid;
    } cases[] = {
        {1, "sell", 0, 0, 0, "sell", 0, 0},
        {2, "repair", 2, 0, 0, "repair", 2, 0},
        {2, "buy", 2, 0, 0, "repair", 0, 0},       // another quest's id: that position starts afresh
        {0, "buy", 2, 1, 1, "sell", 0, 0},         // done and claimed: resumes at the next quest
        {0, "buy", 2, 1, 0, "sell", 0, 100},       // done but never paid: paid now, then moved on
        {2, "repair", 99, 0, 0, "repair", 3, 0},   // a damaged count stays within the target
        {7, "gone", 0, 0, 0, nullptr, 0, 0},       // past the end: every quest done
    };
    for (const auto& c : cases) {
        // All five keys are written each round, so nothing saved by an earlier case leaks into the
        // next.
        w().Prefs().SetInt(QuestManager::KEY_INDEX, c.index);
        w().Prefs().SetString(QuestManager::KEY_ID, c.id);
        w().Prefs().SetInt(QuestManager::KEY_COUNT, c.count);
        w().Prefs().SetInt(QuestManager::KEY_DONE, c.done);
        w().Prefs().SetInt(QuestManager::KEY_CLAIM, c.claim);
        // Read before the manager exists, because an unpaid quest is paid during its start. For
        // index 0 with done 1 and claim 0 the difference is 100.
        const int money = coins->Coin();
        QuestManager* quests = MakeManager();
        if (!c.active) {
            EXPECT_EQ(quests->GetActiveQuest(), nullptr) << c.index;
        } else {
            ASSERT_NE(quests->GetActiveQuest(), nullptr) << c.id;
            EXPECT_EQ(quests->GetActiveQuest()->data->questId, c.active) << c.id << c.count;
            EXPECT_EQ(quests->GetActiveQuest()->currentCount, c.activeCount) << c.id << c.count;
        }
        EXPECT_EQ(coins->Coin() - money, c.paid) << c.id << c.done << c.claim;
        // The manager is removed before the next round makes another, and a frame passes so the
        // removal takes effect.
        w().Destroy(&quests->GetGameObject());
        w().RunFrames(1);
    }
}

TEST_F(QuestTest, TheListShowsDoneActiveAndLaterQuests) {
    MakeWalletAndLevel();
    TutorialDone();
    QuestManager* quests = MakeManager();
    // These three reports finish "buy" at 2/2 and "sell" at 1/1 and leave "repair" at 1/3, giving
    // one claimed quest before the previous one and an active one last.
    quests->ReportTaskProgress(QuestTaskType::BuyCar, 2);
    quests->ReportTaskProgress(QuestTaskType::SellCar, 1);
    quests->ReportTaskProgress(QuestTaskType::RepairCar, 1);
    const auto all = quests->GetAllQuestsProgress();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0]->isClaimed);
    EXPECT_EQ(all[1]->currentCount, 1);
    // Compares pointers: the entry must be the manager's own object, not an equal copy.
    EXPECT_EQ(all[2], quests->GetActiveQuest()) << "the active quest is the live progress";
    EXPECT_EQ(all[2]->currentCount, 1);

    w().RunFrames(1);
    const auto& rows = listPanel->Items();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> shown;
    for (const auto& row : rows) shown.push_back(row.Get()->progressText.Get()->GetText());
    EXPECT_EQ(shown, (std::vector<std::string>{"2/2", "1/1", "1/3"}));
    EXPECT_TRUE(rows[0].Get()->stateReadyIamge.Get()->ActiveSelf());
    EXPECT_FALSE(rows[2].Get()->stateReadyIamge.Get()->ActiveSelf());
    // Start and the three reports each bound the list, making 4 x 3 = 12 rows, of which the last 3
    // remain. The inactive template is not counted.
    EXPECT_EQ(w().FindObjectsOfType<QuestListItem>().size(), 3u) << "rows of earlier binds are gone";
}

TEST_F(QuestTest, AnEmptyChainHasNoActiveQuestAndShowsTheAllDoneText) {
    // With no names in questSequence either, Awake has nothing to load and the chain stays empty.
    chain.clear();
    TutorialDone();
    QuestManager* quests = MakeManager();
    EXPECT_EQ(quests->GetActiveQuest(), nullptr);
    EXPECT_EQ(main->descriptionText.Get()->GetText(), QuestMainPanel::kAllDoneText);
    EXPECT_TRUE(listPanel->Items().empty());
    // Reports through the static entry with no active quest; the test needs no wallet, since
    // nothing is paid.
    QuestManager::Report(QuestTaskType::BuyCar);
}

}  // namespace
}  // namespace game
