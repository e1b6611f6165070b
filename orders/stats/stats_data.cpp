/*
 * Keeps the run's statistics and the achievements built on them. A change goes through
 * `StatsData::Add`, which updates the total and round values at once but tells listeners and saves
 * through delayed calls, so many changes share one of each. Achievements read their statistic's
 * total through `LinkedStat`, which `StatsCollectionSO::Link` must set before rewards can be
 * collected. `StatsCollection` loads the collection on first use and keeps it in the run state.
 * Totals and levels coming from outside can only raise a value, and only up to a limit.
 */
#include "orders/stats/stats_data.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/text.hpp"
#include "frame/bases/delay_call.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/utilities/digit_formatter.hpp"
#include "frame/wallet/coins.hpp"

namespace game {
namespace {
constexpr int kIntMax = std::numeric_limits<int>::max();

// Sums are made in `long long` and then limited: 2,147,483,600 plus 100 becomes 2,147,483,647
// instead of overflowing.
int Saturate(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), kIntMax));
}

// The whole trimmed text must be one number that fits: " 12 " gives 12, while "12a", an empty text
// and a number too large for an int all fail. `out` counts only when the result is true.
bool ParseInt(std::string_view text, int& out) {
    const std::string trimmed = engine::Trim(text);
    const auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), out);
    return ec == std::errc() && end == trimmed.data() + trimmed.size() && !trimmed.empty();
}

/// Goals above 20 round down to a step that grows with the goal.
int RoundGoal(int goal) {
    // For example 37 becomes 35, 537 becomes 500 and 36,500 becomes 35,000. The limits themselves
    // belong to the smaller step, so 20 is left as it is.
    int step = 1;
    if (goal > 35'000) step = 5'000;
    else if (goal > 5'000) step = 500;
    else if (goal > 500) step = 50;
    else if (goal > 20) step = 5;
    return goal - goal % step;
}

// `tried` remembers a failed load, so later calls return none without reading and logging again.
struct StatsRun {
    std::shared_ptr<StatsCollectionSO> collection;
    bool tried = false;
};
}  // namespace

// ---- AchievementData ----

std::string AchievementData::KeyCurrentLevel() const { return "A_" + name + "_lvl"; }

// With a base of 100 at level 2, Linear gives 300 and Custom gives 10 * (2 + 4) + 100 = 160.
// Exponential with a base of 50 and a power of 1.5 gives about 191.4 at level 2, which is cut to
// 191 and rounded to 190. Level 0 gives the plain base in Linear and Custom.
int AchievementData::CalculateNextGoal(int level) const {
    const long long b = baseRequirement;
    const long long l = level;
    switch (progressionType) {
        case ProgressionType::Linear: return Saturate(b + l * b);
        case ProgressionType::Custom: return Saturate(10 * (l + l * l) + b);
        case ProgressionType::Exponential: {
            // Single precision, as the goal tables were drawn up with it.
            const float raw = std::pow(static_cast<float>(level), exponentialPower) * static_cast<float>(baseRequirement) +
                              static_cast<float>(baseRequirement);
            // Written as a negated comparison so that NaN is caught as well as values too large;
            // converting either to int would be undefined.
            if (!(raw < static_cast<float>(kIntMax))) return kIntMax;
            return RoundGoal(static_cast<int>(raw));
        }
    }
    // Reached only by a progression value outside the three cases; the largest int serves as its
    // goal.
    return kIntMax;
}

bool AchievementData::CanCollectReward() const {
    if (!LinkedStat) {
        engine::LogWarning("[{}] No LinkedStat assigned. Cannot collect reward.", name);
        return false;
    }
    return LinkedStat->TotalValue() >= NextGoal();
}

// Collects one level per call and does not spend the total, so a total past several goals can be
// collected again and again until the next goal is above it.
bool AchievementData::CollectReward() {
    if (!LinkedStat) {
        engine::LogWarning("[{}] No LinkedStat assigned. Cannot collect reward.", name);
        return false;
    }
    const int goal = NextGoal();
    if (LinkedStat->TotalValue() < goal) {
        engine::LogInfo("[{}] Not enough stat to collect. Need {}, have {}.", name, goal, LinkedStat->TotalValue());
        return false;
    }
    Coins* wallet = Coins::Instance();
    if (!wallet && rewardPerLevel > 0) {
        // Collecting without paying would lose the reward for good.
        engine::LogWarning("[{}] No wallet in this scene; the level stays to be collected later.", name);
        return false;
    }
    // The level goes up before the event, so listeners see the new one, and it is handed to
    // `SaveLoad` before the coins are paid.
    ++currentLevel;
    OnAchievementLeveledUp.Raise();
    SaveLoad::SetInt(KeyCurrentLevel(), currentLevel);
    if (wallet) wallet->AddCoin(rewardPerLevel);
    engine::LogInfo("[{}] Level {} collected; {} paid", name, currentLevel, rewardPerLevel);
    return true;
}

void AchievementData::SetValueFromServer(int level) {
    // At level 3 a given 2 or 3 changes nothing, so outside data cannot take back collected
    // levels.
    if (level <= currentLevel) return;
    // Levels only grow by collecting; a level far beyond any reachable goal is not taken.
    constexpr int kMaxLevel = 10'000;
    currentLevel = std::min(level, kMaxLevel);
    OnAchievementLeveledUp.Raise();
    // Without a current world the new level is held in memory but not stored.
    if (engine::World* world = engine::World::Current()) world->Prefs().SetInt(KeyCurrentLevel(), currentLevel);
}

void AchievementData::SetValueFromServer(std::string_view level) {
    int value = 0;
    if (ParseInt(level, value)) SetValueFromServer(value);
}

void AchievementData::ResetAchievement() {
    currentLevel = 0;
    if (engine::World* world = engine::World::Current()) world->Prefs().DeleteKey(KeyCurrentLevel());
}

void AchievementData::OnLoaded() {
    // A missing entry and a negative one both give level 0.
    currentLevel = std::max(0, SaveLoad::GetInt(KeyCurrentLevel(), 0));
    // Raised on loading as well, so a listener must not take this event as proof that a reward was
    // just collected.
    OnAchievementLeveledUp.Raise();
}

// ---- StatsData ----

void StatsData::CheckInit() {
    if (inited) return;
    // The larger of the held and stored totals wins, so loading does not lower a total already
    // held.
    totalValue = std::max(totalValue, SaveLoad::GetInt(statName, 0));
    inited = true;
}

void StatsData::Add(int amount) {
    if (amount == 0) return;
    // The stored total has to be in before the amount is added. With 500 stored and nothing
    // loaded, adding 5 gives 505; without this step the total would be 5, and a later load would
    // put it back to 500.
    CheckInit();
    totalValue = Saturate(static_cast<long long>(totalValue) + amount);
    roundValue = Saturate(static_cast<long long>(roundValue) + amount);
    RequestCallback();
    SaveStatsData();
}

void StatsData::RequestCallback() {
    // A change during the wait joins the pending call, and listeners then read the values as they
    // are at that time.
    if (processingCallback) return;
    processingCallback = true;
    std::weak_ptr<char> alive = _alive;
    // The interval is chosen when the call is requested; changing `FrequantCallbacks` during the
    // wait affects only the next one.
    DelayCall::StartDelayCall(FrequantCallbacks ? FrequantCheckInterval : DefaultCheckInterval, [this, alive] {
        // The delayed call can outlast the statistic, so the token is checked before any member is
        // touched.
        if (alive.expired()) return;
        // Cleared first: a listener that changes the statistic gets its own callback.
        processingCallback = false;
        OnValueChanged.Raise();
    });
}

void StatsData::SaveStatsData() {
    if (processingSave) return;
    processingSave = true;
    std::weak_ptr<char> alive = _alive;
    DelayCall::StartDelayCall(SaveInterval, [this, alive] {
        if (alive.expired()) return;
        // The total is read when the call runs, so it includes the changes made during the wait.
        SaveLoad::SetInt(statName, totalValue);
        processingSave = false;
    });
}

void StatsData::ResetOnStartup() {
    roundValue = 0;
    // Makes `CheckInit` read the stored total again; the total already held is kept if it is
    // larger.
    inited = false;
    FrequantCallbacks = false;
    CheckInit();
    RequestCallback();
}

void StatsData::ResetRoundStats() {
    roundValue = 0;
    RequestCallback();
}

void StatsData::SetValueFromServer(int value) {
    // Loads first, so the outside value is compared with the stored total and not with an unloaded
    // zero.
    CheckInit();
    if (value > kMaxTotalFromOutside) {
        engine::LogWarning("[{}] total {} from outside clamped to {}", statName, value, kMaxTotalFromOutside);
        value = kMaxTotalFromOutside;
    }
    if (value > totalValue) totalValue = value;
    RequestCallback();
}

void StatsData::SetValueFromServer(std::string_view value) {
    int parsed = 0;
    if (ParseInt(value, parsed)) SetValueFromServer(parsed);
}

std::string StatsData::GetTotalValueString() const {
    // A stored 1234 with a `StorageMult` of 10 is shown from 123.4. A multiplier of zero or less
    // counts as 1, which avoids dividing by zero.
    return DigitFormatter::FormatNumber(static_cast<double>(totalValue) / std::max(1, StorageMult), 1);
}

std::string StatsData::GetRoundValueString() const {
    return DigitFormatter::FormatNumber(static_cast<double>(roundValue) / std::max(1, StorageMult), 1);
}

// ---- StatsCollectionSO ----

void StatsCollectionSO::Describe(engine::TypeBuilder<StatsCollectionSO>& t) {
    t.Field("DriveDistance", &StatsCollectionSO::DriveDistance);
    t.Field("CarAirTime", &StatsCollectionSO::CarAirTime);
    t.Field("CarJumpsCount", &StatsCollectionSO::CarJumpsCount);
    t.Field("CriminalScore", &StatsCollectionSO::CriminalScore);
    t.Field("CarSwitches", &StatsCollectionSO::CarSwitches);
    t.Field("TurboCount", &StatsCollectionSO::TurboCount);
    t.Field("TuningTime", &StatsCollectionSO::TuningTime);
    t.Field("Deliviries", &StatsCollectionSO::Deliviries);
    t.Field("DriftScore", &StatsCollectionSO::DriftScore);
    t.Field("DesctructedObjects", &StatsCollectionSO::DesctructedObjects);
    t.Field("DestructedMass", &StatsCollectionSO::DestructedMass);
    t.Field("DestructedScore", &StatsCollectionSO::DestructedScore);
    t.Field("CarDestructionScore", &StatsCollectionSO::CarDestructionScore);
    t.Field("CarCompletelyDestructedCount", &StatsCollectionSO::CarCompletelyDestructedCount);
    t.Field("AllStats", &StatsCollectionSO::AllStats);
}

StatsData* StatsCollectionSO::Find(std::string_view fieldName) {
    // The pointers belong to this object and are paired with `kNames` by position, so a new
    // statistic must be put at the same place in both lists.
    StatsData* all[] = {&DriveDistance,      &CarAirTime,      &CarJumpsCount,      &CriminalScore,
                        &CarSwitches,        &TurboCount,      &TuningTime,         &Deliviries,
                        &DriftScore,         &DesctructedObjects, &DestructedMass,  &DestructedScore,
                        &CarDestructionScore, &CarCompletelyDestructedCount};
    static constexpr std::string_view kNames[] = {
        "DriveDistance", "CarAirTime",         "CarJumpsCount",   "CriminalScore",       "CarSwitches",
        "TurboCount",    "TuningTime",         "Deliviries",      "DriftScore",          "DesctructedObjects",
        "DestructedMass", "DestructedScore",   "CarDestructionScore", "CarCompletelyDestructedCount"};
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == fieldName) return all[i];
    return nullptr;
}

std::vector<StatsData*> StatsCollectionSO::AllStatsList() {
    std::vector<StatsData*> list;
    // The result keeps the order of `AllStats`, which is the order of the screen's rows; a name
    // given twice is listed twice.
    for (const std::string& fieldName : AllStats) {
        if (StatsData* stat = Find(fieldName)) list.push_back(stat);
        else engine::LogError("StatsCollectionSO: AllStats names '{}', which is no statistic", fieldName);
    }
    return list;
}

// CarSwitches, TurboCount, TuningTime, Deliviries and DriftScore are left out, so
// `StatsRoundReseter` does not touch their round values.
std::vector<StatsData*> StatsCollectionSO::RoundStats() {
    return {&DriveDistance,   &CarAirTime,     &CarJumpsCount,       &CriminalScore,
            &DesctructedObjects, &DestructedMass, &DestructedScore,  &CarDestructionScore,
            &CarCompletelyDestructedCount};
}

// Points each achievement back at its statistic inside this object, so the collection must stay
// where it is afterwards; the run holds it by shared pointer.
void StatsCollectionSO::Link() {
    for (std::string_view fieldName :
         {"DriveDistance", "CarAirTime", "CarJumpsCount", "CriminalScore", "CarSwitches", "TurboCount", "TuningTime",
          "Deliviries", "DriftScore", "DesctructedObjects", "DestructedMass", "DestructedScore",
          "CarDestructionScore", "CarCompletelyDestructedCount"}) {
        // The result is used without a null check, so each name in this list must also be known to
        // `Find`.
        StatsData* stat = Find(fieldName);
        for (AchievementData& achievement : stat->LinkedAchievements) {
            achievement.LinkedStat = stat;
            achievement.OnLoaded();
        }
    }
}

StatsCollectionSO* StatsCollection() {
    StatsRun* run = RunState<StatsRun>();
    if (!run) return nullptr;
    if (run->collection || run->tried) return run->collection.get();
    // Set before loading, so a call made from a listener while `Link` runs gets none instead of
    // starting a second load.
    run->tried = true;
    engine::World* world = engine::World::Current();
    const std::optional<std::string> text =
        world ? world->GetContent().ReadText("resources/" + std::string(StatsCollectionSO::kAssetName) + ".json")
              : std::nullopt;
    auto collection = std::make_shared<StatsCollectionSO>();
    if (!text || !engine::JsonUtility::FromJsonOverwrite(*text, *collection, StatsCollectionSO::kAssetName)) {
        engine::LogError("Failed to load StatsCollectionSO from Resources/StatsCollectionSO");
        return nullptr;
    }
    collection->Link();
    run->collection = std::move(collection);
    return run->collection.get();
}

void SetStatsCollection(std::shared_ptr<StatsCollectionSO> collection) {
    StatsRun* run = RunState<StatsRun>();
    if (!run) return;
    // Marks the load as done even for a null collection, so `StatsCollection` then gives none and
    // does not read the asset.
    run->tried = true;
    run->collection = std::move(collection);
    // Linked after being stored, so listeners called by `OnLoaded` already get this collection
    // from `StatsCollection`.
    if (run->collection) run->collection->Link();
}

}  // namespace game
