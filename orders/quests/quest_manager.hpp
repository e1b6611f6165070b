#pragma once
// The linear quest chain of the garage world: one active quest at a time,
// advanced by reports of player deeds, paid in money and experience the moment
// it completes, then the next quest starts. Progress and position are saved
// under the "quest_" keys. Reports count only once the garage tutorial is done.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "orders/quests/quest_data.hpp"

namespace game {

class QuestMainPanel;
class QuestListPanel;

class QuestManager final : public engine::Component {
public:
    static constexpr const char* KEY_INDEX = "quest_current_index";
    static constexpr const char* KEY_COUNT = "quest_current_count";
    static constexpr const char* KEY_DONE = "quest_current_done";
    static constexpr const char* KEY_CLAIM = "quest_current_claim";
    static constexpr const char* KEY_ID = "quest_id";
    static constexpr const char* kTutorialCompleteKey = "Tutorial_Complete";

    /// The manager created last; null when none is alive.
    static QuestManager* Instance();
    /// Reports to the live manager; nothing (logged) when the scene has none.
    static void Report(QuestTaskType type, int amount = 1);

    /// Names of the quest assets (resources/<name>.json), in chain order; read when created.
    std::vector<std::string> questSequence;
    engine::Handle<QuestMainPanel> mainPanel;
    engine::Handle<QuestListPanel> listPanel;

    engine::Event<const std::shared_ptr<QuestProgress>&> OnQuestStarted;
    engine::Event<const std::shared_ptr<QuestProgress>&> OnQuestCompletedAndRewarded;

    /// The chain itself, for code that builds it (replaces what questSequence named).
    void SetQuests(std::vector<std::shared_ptr<const QuestData>> quests) { _quests = std::move(quests); }
    const std::vector<std::shared_ptr<const QuestData>>& Quests() const { return _quests; }
    int CurrentQuestIndex() const { return _currentQuestIndex; }

    void ReportTaskProgress(QuestTaskType type, int amount);
    std::shared_ptr<QuestProgress> GetActiveQuest() const { return _activeQuest; }
    /// Earlier quests done and claimed at full count, the live active one, later ones at 0.
    std::vector<std::shared_ptr<QuestProgress>> GetAllQuestsProgress() const;
    void RefreshUI_All();

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<QuestManager>& t) {
        t.Field("questSequence", &QuestManager::questSequence);
        t.Field("mainPanel", &QuestManager::mainPanel);
        t.Field("listPanel", &QuestManager::listPanel);
    }

private:
    void LoadState();
    void EnsureActiveQuest();
    void CompleteAndReward();
    void SaveState();
    int QuestCount() const { return static_cast<int>(_quests.size()); }

    std::vector<std::shared_ptr<const QuestData>> _quests;
    int _currentQuestIndex = 0;
    std::shared_ptr<QuestProgress> _activeQuest;
};

}  // namespace game
