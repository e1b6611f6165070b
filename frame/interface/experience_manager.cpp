/*
 * Runs a menu progress bar whose total grows once per second and persists in the preferences.
 * Start loads the total, locks the map buttons and launches an endless coroutine; each round adds
 * experience, checks unlocks, refreshes the display and saves.
 */
#include "frame/interface/experience_manager.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/routine/task.hpp"

namespace game {

void ExperienceManager::Start() {
    currentExperience = GetWorld().Prefs().GetInt(kExperienceKey, 0);
    // Every button starts locked, whatever the stored total; CheckUnlocks opens the earned ones on
    // the first round, a second later.
    for (const auto& handle : mapButtons)
        if (engine::Button* button = handle.Get()) button->SetInteractable(false);
    if (engine::Slider* slider = experienceSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(sliderMaxValue));
        slider->SetValue(static_cast<float>(currentExperience));
    }
    if (engine::TextGraphic* text = experienceText.Get()) text->SetText(std::to_string(currentExperience));
    StartCoroutine(AddExperienceOverTime());
}

engine::Routine ExperienceManager::AddExperienceOverTime() {
    while (true) {
        co_await engine::WaitForSeconds(1.f);
        // Saturates: a menu left open for years must not wrap to a negative total.
        const long long next = static_cast<long long>(currentExperience) + experiencePerSecond;
        currentExperience = static_cast<int>(
            std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        CheckUnlocks();
        ShowExperience();
        engine::PrefStore& prefs = GetWorld().Prefs();
        prefs.SetInt(kExperienceKey, currentExperience);
        // Saving each round means that leaving the menu loses at most the current second.
        prefs.Save();
    }
}

void ExperienceManager::ShowExperience() {
    // Only the bar is capped: at 250 with a maximum of 100 it is full while the text still reads
    // 250.
    if (engine::Slider* slider = experienceSlider.Get())
        slider->SetValue(static_cast<float>(std::min(currentExperience, sliderMaxValue)));
    if (engine::TextGraphic* text = experienceText.Get()) text->SetText(std::to_string(currentExperience));
}

// The two lists are checked separately, so a button without a cover panel still opens.
void ExperienceManager::Unlock(std::size_t index) {
    if (index < mapButtons.size())
        if (engine::Button* button = mapButtons[index].Get()) button->SetInteractable(true);
    if (index < BlockPanel.size())
        if (engine::GameObject* cover = BlockPanel[index].Get()) cover->SetActive(false);
}

void ExperienceManager::CheckUnlocks() {
    const std::size_t count = std::min(unlockThresholds.size(), mapButtons.size());
    for (std::size_t i = 0; i < count; ++i)
        if (currentExperience >= unlockThresholds[i]) Unlock(i);
    engine::PrefStore& prefs = GetWorld().Prefs();
    // A stored flag opens its button regardless of the threshold; an empty key turns this off.
    if (!OpenWorld.empty() && prefs.GetInt(OpenWorld, 0) == 1) Unlock(1);
    if (!Sandbox.empty() && prefs.GetInt(Sandbox, 0) == 1) Unlock(2);
}

}  // namespace game
