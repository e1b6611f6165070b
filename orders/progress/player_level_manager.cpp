/*
 * Turns earned experience into levels. AddXP pays thresholds out of currentXP, then redraws and
 * saves; Awake loads the saved pair, draws it and hides the panel that a level gain shows.
 * currentXP holds only what is left after the thresholds already paid, not a lifetime total, so
 * level and experience have meaning only as a pair. The pair is also saved on disable, pause and
 * quit.
 */
#include "orders/progress/player_level_manager.hpp"

#include <limits>

#include <fmt/format.h>

#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/save_load.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<PlayerLevelManager>> gInstance;
}

PlayerLevelManager* PlayerLevelManager::Instance() { return gInstance->Get(); }

bool PlayerLevelManager::HasThresholdFor(int level) const {
    // Levels count from 1 and the table from 0. With two thresholds, levels 1 and 2 have an entry,
    // while level 3 has none and is the top.
    return level - 1 >= 0 && level - 1 < static_cast<int>(xpThresholds.size());
}

void PlayerLevelManager::Awake() {
    *gInstance = this;
    Load();
    Refresh();
    if (engine::GameObject* panel = levelUpPanel.Get()) panel->SetActive(false);
}

void PlayerLevelManager::Load() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    // One key without the other counts as no save, since leftover experience means nothing without
    // its level.
    if (prefs.HasKey(PREF_LEVEL) && prefs.HasKey(PREF_XP)) {
        currentLevel = std::max(1, SaveLoad::GetInt(PREF_LEVEL, 1));
        currentXP = std::max(0, SaveLoad::GetInt(PREF_XP, 0));
    } else {
        currentLevel = 1;
        currentXP = 0;
    }
}

void PlayerLevelManager::AddXP(int amount) {
    if (amount <= 0) return;
    const long long sum = static_cast<long long>(currentXP) + amount;
    currentXP = sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum);
    // Each pass pays one threshold and carries the rest. With {100, 200}, adding 350 at level 1
    // leaves 250 at level 2, then 50 at level 3, where the missing threshold ends the loop.
    while (HasThresholdFor(currentLevel) && currentXP >= xpThresholds[static_cast<std::size_t>(currentLevel - 1)]) {
        currentXP -= xpThresholds[static_cast<std::size_t>(currentLevel - 1)];
        ++currentLevel;
        ShowLevelUpPanel();
    }
    Refresh();
    Save();
}

void PlayerLevelManager::Refresh() {
    if (engine::TextGraphic* text = levelTextUI.Get()) text->SetText(fmt::format("Level: {}", currentLevel));
    engine::Slider* slider = xpSlider.Get();
    if (!slider) return;
    if (HasThresholdFor(currentLevel)) {
        slider->SetMaxValue(static_cast<float>(xpThresholds[static_cast<std::size_t>(currentLevel - 1)]));
        slider->SetValue(static_cast<float>(currentXP));
    } else {
        slider->SetValue(slider->MaxValue());  // the top level: a full bar
    }
}

void PlayerLevelManager::Save() {
    SaveLoad::SetInt(PREF_LEVEL, currentLevel);
    SaveLoad::SetInt(PREF_XP, currentXP);
    // SetInt skips a 0 on an absent key; the load needs both keys present.
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (!prefs.HasKey(PREF_XP)) prefs.SetInt(PREF_XP, currentXP);
    prefs.Save();
}

void PlayerLevelManager::ShowLevelUpPanel() {
    if (engine::GameObject* panel = levelUpPanel.Get()) panel->SetActive(true);
}

void PlayerLevelManager::CloseLevelUpPanel() {
    if (engine::GameObject* panel = levelUpPanel.Get()) panel->SetActive(false);
}

void PlayerLevelManager::OnDisable() { Save(); }

void PlayerLevelManager::OnApplicationPause(bool paused) {
    if (paused) Save();
}

void PlayerLevelManager::OnApplicationQuit() { Save(); }

}  // namespace game
