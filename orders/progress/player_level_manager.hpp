#pragma once
// A level and experience counter of its own, with a table of thresholds, a
// level text, a progress slider and a level-up panel, for scenes that use it
// through interface events. Independent of the main Level.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class PlayerLevelManager final : public engine::Component {
public:
    static constexpr const char* PREF_LEVEL = "PlayerLevel";
    static constexpr const char* PREF_XP = "PlayerXP";

    /// The manager created last; null when none is alive.
    static PlayerLevelManager* Instance();

    int currentLevel = 1;
    int currentXP = 0;
    /// Entry i: experience needed to leave level i + 1. The top level is size + 1.
    std::vector<int> xpThresholds;
    engine::Handle<engine::GameObject> levelUpPanel;
    engine::Handle<engine::TextGraphic> levelTextUI;
    engine::Handle<engine::Slider> xpSlider;

    /// Amounts <= 0 are ignored; one addition may pass several levels.
    void AddXP(int amount);
    void ShowLevelUpPanel();
    void CloseLevelUpPanel();
    int MaxLevel() const { return static_cast<int>(xpThresholds.size()) + 1; }

    void Awake() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    static void Describe(engine::TypeBuilder<PlayerLevelManager>& t) {
        t.Field("xpThresholds", &PlayerLevelManager::xpThresholds);
        t.Field("levelUpPanel", &PlayerLevelManager::levelUpPanel);
        t.Field("levelTextUI", &PlayerLevelManager::levelTextUI);
        t.Field("xpSlider", &PlayerLevelManager::xpSlider);
    }

private:
    void Load();
    void Save();
    void Refresh();
    bool HasThresholdFor(int level) const;
};

}  // namespace game
