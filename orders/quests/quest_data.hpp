#pragma once
// One quest of the chain (a configuration asset) and the progress of a quest.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

/// Kinds of player deeds a quest counts. Stored as numbers: never renumber.
enum class QuestTaskType : std::int32_t {
    BuyCar = 0,
    FindCar = 1,
    ExplosiveGarage = 2,
    RepairCar = 3,
    SellCar = 4,
    BuyHouse = 5,
    OpenContainer = 6,
    WinRace = 7,
    DriveDistance = 8,
};

std::string_view QuestTaskTypeName(QuestTaskType type);

struct QuestData {
    /// Identity of the quest in the save, compared with the saved id.
    std::string questId;
    TranslatableString description;
    int rewardCoins = 0;
    int rewardXP = 0;
    QuestTaskType taskType = QuestTaskType::BuyCar;
    int requiredCount = 1;

    static void Describe(engine::TypeBuilder<QuestData>& t) {
        t.Field("questId", &QuestData::questId);
        t.Field("description", &QuestData::description);
        t.Field("rewardCoins", &QuestData::rewardCoins);
        t.Field("rewardXP", &QuestData::rewardXP);
        t.Field("taskType", &QuestData::taskType);
        t.Field("requiredCount", &QuestData::requiredCount);
    }
};

struct QuestProgress {
    std::shared_ptr<const QuestData> data;
    int currentCount = 0;
    bool isCompleted = false;
    /// Claimed means rewarded; in play a quest is claimed the moment it completes.
    bool isClaimed = false;
};

}  // namespace game
