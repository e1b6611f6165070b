/*
 * Runs a chain of quests one at a time: a report of a deed raises the active quest's count, and
 * reaching the target pays the reward, moves the index on and starts the next quest. Awake
 * registers the instance and fills the chain, which Start needs before it restores the saved
 * position and draws the panels. _currentQuestIndex and _activeQuest move together; an index at or
 * past the chain's end goes with a null active quest. A report that counts ends in a save and a
 * refresh.
 */
#include "orders/quests/quest_manager.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/quests/quest_panels.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<QuestManager>> gInstance;
}

QuestManager* QuestManager::Instance() { return gInstance->Get(); }

void QuestManager::Report(QuestTaskType type, int amount) {
    if (QuestManager* manager = Instance()) {
        manager->ReportTaskProgress(type, amount);
        return;
    }
    engine::LogInfo("ReportTaskProgress: no quest manager in this scene; {} dropped", QuestTaskTypeName(type));
}

void QuestManager::Awake() {
    *gInstance = this;
    // A chain given through SetQuests before this point wins over the asset names.
    if (!_quests.empty() || questSequence.empty()) return;
    engine::Content& content = GetWorld().GetContent();
    for (const std::string& name : questSequence) {
        std::shared_ptr<const QuestData> quest = content.Load<QuestData>(name);
        if (!quest) {
            // A skipped asset moves the later quests down one index. With a, b, c and b missing,
            // index 1 holds c; a saved id of b then fails the check in LoadState, and c starts at
            // 0.
            engine::LogError("QuestManager: quest asset '{}' is missing and left out of the chain", name);
            continue;
        }
        _quests.push_back(std::move(quest));
    }
}

void QuestManager::Start() {
    LoadState();
    EnsureActiveQuest();
    RefreshUI_All();
}

void QuestManager::LoadState() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (!prefs.HasKey(KEY_INDEX)) return;
    _currentQuestIndex = std::max(0, SaveLoad::GetInt(KEY_INDEX, 0));
    if (_currentQuestIndex >= QuestCount()) return;
    const std::shared_ptr<const QuestData>& quest = _quests[static_cast<std::size_t>(_currentQuestIndex)];
    // Returning here leaves _activeQuest null, so EnsureActiveQuest in Start begins this position
    // at count 0.
    if (SaveLoad::GetString(KEY_ID, "") != quest->questId) {
        engine::LogInfo("QuestManager: saved progress belongs to another quest; '{}' starts afresh", quest->questId);
        return;
    }
    auto progress = std::make_shared<QuestProgress>();
    progress->data = quest;
    // A saved 99 against a target of 3 loads as 3. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    progress->currentCount = std::clamp(SaveLoad::GetInt(KEY_COUNT, 0), 0, std::max(0, quest->requiredCount));
    progress->isCompleted = SaveLoad::GetInt(KEY_DONE, 0) == 1;
    progress->isClaimed = SaveLoad::GetInt(KEY_CLAIM, 0) == 1;
    _activeQuest = progress;
    if (progress->isCompleted && progress->isClaimed) {
        ++_currentQuestIndex;
        EnsureActiveQuest();
    } else if (progress->isCompleted) {
        // Completed but never paid: a completed quest takes no more reports, so
        // left as it is the chain would stop here for good. Pay it now.
        progress->isCompleted = false;
        // The completed flag is lowered because CompleteAndReward returns at once on a completed
        // quest.
        progress->currentCount = std::max(0, quest->requiredCount);
        CompleteAndReward();
    }
}

void QuestManager::EnsureActiveQuest() {
    if (_currentQuestIndex < 0) _currentQuestIndex = 0;
    if (_currentQuestIndex >= QuestCount()) {
        _activeQuest.reset();
        return;
    }
    const std::shared_ptr<const QuestData>& quest = _quests[static_cast<std::size_t>(_currentQuestIndex)];
    // Keeps the progress LoadState restored; without this check its count would be replaced by a
    // fresh 0, and OnQuestStarted would be raised for a resumed quest.
    if (_activeQuest && _activeQuest->data == quest) return;
    _activeQuest = std::make_shared<QuestProgress>();
    _activeQuest->data = quest;
    OnQuestStarted.Raise(_activeQuest);
}

void QuestManager::ReportTaskProgress(QuestTaskType type, int amount) {
    engine::LogInfo("ReportTaskProgress");
    if (SaveLoad::GetInt(kTutorialCompleteKey, 0) == 0) return;
    engine::LogInfo("ReportTaskProgress type = {} amount = {}", QuestTaskTypeName(type), amount);
    // A null active quest means the chain is finished. The isCompleted test also drops reports
    // made by listeners while the finished quest is still being paid.
    if (!_activeQuest || _activeQuest->isCompleted || !_activeQuest->data || _activeQuest->data->taskType != type)
        return;
    if (amount <= 0) {
        engine::LogWarning("ReportTaskProgress: amount {} ignored", amount);
        return;
    }
    const int required = std::max(0, _activeQuest->data->requiredCount);
    // Added in long long so that a huge amount cannot overflow. Count 1 plus 3 against a target of
    // 2 gives 4, stored as 2; the surplus does not pass to the next quest.
    const long long count = static_cast<long long>(_activeQuest->currentCount) + amount;
    _activeQuest->currentCount = static_cast<int>(std::min<long long>(count, required));
    if (_activeQuest->currentCount >= required) {
        CompleteAndReward();
        return;  // saved and refreshed there
    }
    SaveState();
    RefreshUI_All();
}

void QuestManager::CompleteAndReward() {
    if (!_activeQuest || _activeQuest->isCompleted) return;
    const std::shared_ptr<QuestProgress> done = _activeQuest;
    // Set before paying, so a nested call from the wallet, the level or a listener stops at the
    // guard above and the reward is paid once.
    done->isCompleted = true;
    if (Coins* coins = Coins::Instance()) {
        coins->AddCoin(done->data->rewardCoins);
    } else {
        engine::LogError("QuestManager: no wallet in the scene; reward of {} for '{}' not paid", done->data->rewardCoins,
                         done->data->questId);
    }
    if (Level* level = Level::Instance()) {
        level->Addlevel(done->data->rewardXP);
    } else {
        engine::LogError("QuestManager: no level in the scene; {} XP for '{}' not added", done->data->rewardXP,
                         done->data->questId);
    }
    done->isClaimed = true;
    // Listeners hear of the completion while the index still points at the finished quest;
    // OnQuestStarted follows from EnsureActiveQuest.
    OnQuestCompletedAndRewarded.Raise(done);
    ++_currentQuestIndex;
    EnsureActiveQuest();
    // Saved after the move, so a reload finds the next quest and does not pay this one again.
    SaveState();
    RefreshUI_All();
}

void QuestManager::SaveState() {
    SaveLoad::SetInt(KEY_INDEX, _currentQuestIndex);
    engine::PrefStore& prefs = GetWorld().Prefs();
    // SetInt skips a 0 on an absent key; the index must be there for the load.
    if (!prefs.HasKey(KEY_INDEX)) prefs.SetInt(KEY_INDEX, _currentQuestIndex);
    // At the chain's end the other four keys keep their old values; LoadState returns on the index
    // before reading them.
    if (_activeQuest) {
        prefs.SetInt(KEY_COUNT, _activeQuest->currentCount);
        prefs.SetInt(KEY_DONE, _activeQuest->isCompleted ? 1 : 0);
        prefs.SetInt(KEY_CLAIM, _activeQuest->isClaimed ? 1 : 0);
        prefs.SetString(KEY_ID, _activeQuest->data ? _activeQuest->data->questId : "");
    }
    prefs.Save();
}

std::vector<std::shared_ptr<QuestProgress>> QuestManager::GetAllQuestsProgress() const {
    std::vector<std::shared_ptr<QuestProgress>> all;
    all.reserve(_quests.size());
    for (int i = 0; i < QuestCount(); ++i) {
        const std::shared_ptr<const QuestData>& quest = _quests[static_cast<std::size_t>(i)];
        if (i == _currentQuestIndex && _activeQuest) {
            all.push_back(_activeQuest);
            continue;
        }
        // Built anew on each call, so changing these entries leaves the manager untouched, unlike
        // the live active one.
        auto progress = std::make_shared<QuestProgress>();
        progress->data = quest;
        if (i < _currentQuestIndex) {
            progress->currentCount = quest->requiredCount;
            progress->isCompleted = true;
            progress->isClaimed = true;
        }
        all.push_back(std::move(progress));
    }
    return all;
}

void QuestManager::RefreshUI_All() {
    if (QuestMainPanel* panel = mainPanel.Get()) panel->Bind(_activeQuest);
    if (QuestListPanel* panel = listPanel.Get()) panel->BindList(GetAllQuestsProgress());
}

}  // namespace game
