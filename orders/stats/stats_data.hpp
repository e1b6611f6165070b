#pragma once
// Statistics: named counters with an all-time total (saved, debounced) and a
// round value that restarts with every scene, and achievements: levelled goals
// on a statistic that the player collects, each level paying its reward into
// the wallet. Both are configuration ("StatsCollectionSO"), held for the run.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class StatsData;

class AchievementData {
public:
    enum class ProgressionType : std::int32_t { Linear = 0, Exponential = 1, Custom = 2 };

    /// The asset's name; part of the saved level's key.
    std::string name;
    /// The statistic measured; set when the collection is loaded.
    StatsData* LinkedStat = nullptr;
    ProgressionType progressionType = ProgressionType::Exponential;
    int baseRequirement = 100;
    float exponentialPower = 1.2f;
    /// Paid into the wallet's money for every level collected.
    int rewardPerLevel = 10;
    int currentLevel = 0;
    engine::Event<> OnAchievementLeveledUp;

    /// "A_" + name + "_lvl".
    std::string KeyCurrentLevel() const;
    int CalculateNextGoal(int level) const;
    int NextGoal() const { return CalculateNextGoal(currentLevel); }
    bool CanCollectReward() const;
    /// Raises the level by one and pays rewardPerLevel to the wallet; refused
    /// (logged, false) below the goal, without a statistic or without a wallet.
    bool CollectReward();
    void RequestCallback() { OnAchievementLeveledUp.Raise(); }
    /// Takes a larger level from outside (bounded) and writes it at once.
    void SetValueFromServer(int level);
    void SetValueFromServer(std::string_view level);
    void ResetAchievement();
    /// Reads the saved level and announces it (the asset is loaded).
    void OnLoaded();

    static void Describe(engine::TypeBuilder<AchievementData>& t) {
        t.Field("name", &AchievementData::name);
        t.Field("progressionType", &AchievementData::progressionType);
        t.Field("baseRequirement", &AchievementData::baseRequirement);
        t.Field("exponentialPower", &AchievementData::exponentialPower);
        t.Field("rewardPerLevel", &AchievementData::rewardPerLevel);
    }
};

class StatsData {
public:
    /// The highest total taken from outside the game; anything larger is clamped.
    static constexpr int kMaxTotalFromOutside = 100'000'000;

    StatsData() = default;
    StatsData(const StatsData&) = delete;
    StatsData& operator=(const StatsData&) = delete;
    StatsData(StatsData&&) = default;
    StatsData& operator=(StatsData&&) = default;

    /// Key of the total in the save store.
    std::string statName;
    TranslatableString StatNameTranslatable;
    int totalValue = 0;
    int roundValue = 0;
    /// Raised a short while after changes, once for all changes in between.
    engine::Event<> OnValueChanged;
    /// Stored units per shown unit.
    int StorageMult = 1;
    bool inited = false;
    /// Set while an achievement row shows this statistic: the short delay.
    bool FrequantCallbacks = false;
    float DefaultCheckInterval = 0.9f;
    float FrequantCheckInterval = 0.2f;
    bool processingCallback = false;
    bool processingSave = false;
    float SaveInterval = 5.f;
    std::vector<AchievementData> LinkedAchievements;

    int TotalValue() const { return totalValue; }
    int RoundValue() const { return roundValue; }

    /// Once per run: the larger of the stored and the in-memory total.
    void CheckInit();
    void Add(int amount);
    void RequestCallback();
    void SaveStatsData();
    void ResetOnStartup();
    void ResetRoundStats();
    /// A larger total from outside, clamped to [0, kMaxTotalFromOutside].
    void SetValueFromServer(int value);
    /// Unparsable text is ignored.
    void SetValueFromServer(std::string_view value);
    std::string GetTotalValueString() const;
    std::string GetRoundValueString() const;
    /// Expires when this statistic (and its achievements) is gone, e.g. with its run.
    std::weak_ptr<char> AliveToken() const { return _alive; }

    static void Describe(engine::TypeBuilder<StatsData>& t) {
        t.Field("statName", &StatsData::statName);
        t.Field("StatNameTranslatable", &StatsData::StatNameTranslatable);
        t.Field("StorageMult", &StatsData::StorageMult);
        t.Field("DefaultCheckInterval", &StatsData::DefaultCheckInterval);
        t.Field("FrequantCheckInterval", &StatsData::FrequantCheckInterval);
        t.Field("SaveInterval", &StatsData::SaveInterval);
        t.Field("LinkedAchievements", &StatsData::LinkedAchievements);
    }

private:
    /// Delayed calls run only while this statistic still exists.
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

struct StatsCollectionSO {
    static constexpr std::string_view kAssetName = "StatsCollectionSO";

    StatsData DriveDistance, CarAirTime, CarJumpsCount, CriminalScore, CarSwitches, TurboCount, TuningTime,
        Deliviries, DriftScore, DesctructedObjects, DestructedMass, DestructedScore, CarDestructionScore,
        CarCompletelyDestructedCount;
    /// Field names of the statistics above, in the order of the statistics screen.
    std::vector<std::string> AllStats;

    /// The statistic of that field name; null when there is none.
    StatsData* Find(std::string_view fieldName);
    /// AllStats resolved, unknown names left out (logged).
    std::vector<StatsData*> AllStatsList();
    /// The nine statistics a new scene starts a new round of.
    std::vector<StatsData*> RoundStats();
    /// Links every achievement to its statistic and loads its level.
    void Link();

    static void Describe(engine::TypeBuilder<StatsCollectionSO>& t);
};

/// The run's collection, loaded once from the resources; null (logged once) when missing.
StatsCollectionSO* StatsCollection();
/// Puts a collection in place for this run (tests, tools); it is linked at once.
void SetStatsCollection(std::shared_ptr<StatsCollectionSO> collection);

}  // namespace game
