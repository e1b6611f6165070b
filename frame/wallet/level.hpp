#pragma once
// The player's level, experience within the level and the count of orders
// accepted at the level. A scene singleton (the one created last is
// instance). The record is stored under nameSaveLevel as the text
// "level experience orders" ("3 120 2").
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class Level final : public engine::Component {
public:
    /// The typed save where the tuning mode keeps the offer index of the level.
    static constexpr std::string_view kCurrentOrderForLevelKey = "Current_Order_For_Level";
    static constexpr int kDefaultMaxLevel = 25;

    /// The one created last; null when none is alive.
    static Level* Instance();
    /// Raised with each new level, once per level gained.
    static engine::Event<int>& OnLevelUp();

    int maxLevel = kDefaultMaxLevel;
    /// Experience needed to leave a level, indexed by the level number itself.
    std::vector<int> expOnLevel = std::vector<int>(24, 0);
    /// The preference watcher lists "levels".
    std::string nameSaveLevel = "levels";
    /// Orders accepted at the current level.
    int NumeratorOrder = 0;

    /// Raised with the current level after experience or the order count changed.
    engine::Event<int> OnLevelCheck;

    int LevelID() const { return _levelId; }
    int MaxLevel() const { return maxLevel; }
    int Exp() const { return _exp; }
    /// 0 at and beyond the end of expOnLevel.
    int GetExpOnLevelUp() const;

    /// A repair order is complete: the toast, then the experience.
    void UpOrder(int expAdd, int money);
    /// A tuning order is complete (note the argument order).
    void UpTuningOrder(int money, int expAdd);
    /// Experience from any other source.
    void Addlevel(int expAdd);
    /// An accepted order was refused.
    void DownOrder();
    /// The level-up check: at most one level is gained per check (the surplus
    /// counts at the next check); at maxLevel the experience keeps growing.
    void SelectLevel();
    /// Writes the record and reads it back.
    void NextLevel();
    /// Reads the record from the store (the name is the game's own).
    void Save();
    /// "level experience orders".
    std::string Record() const;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void Describe(engine::TypeBuilder<Level>& t) {
        t.Field("maxLevel", &Level::maxLevel);
        t.Field("expOnLevel", &Level::expOnLevel);
        t.Field("nameSaveLevel", &Level::nameSaveLevel);
    }

private:
    void AddExperience(int expAdd);
    void ResetLevelOrder();
    /// The record into the store and the preference watcher.
    void WriteRecord(bool duringDestroy);

    int _levelId = 1;
    int _exp = 0;
};

}  // namespace game
