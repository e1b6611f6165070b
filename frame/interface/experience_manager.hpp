#pragma once
// The main menu's experience bar: time spent in the menu earns experience,
// which unlocks the map buttons at their thresholds; two of them also open
// through stored flags (the open world and the sandbox).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class ExperienceManager final : public engine::Component {
public:
    static constexpr std::string_view kExperienceKey = "CurrentExperience";

    int currentExperience = 0;
    int experiencePerSecond = 10;
    /// Parallel to mapButtons (and BlockPanel): button i opens at unlockThresholds[i].
    std::vector<int> unlockThresholds;
    std::vector<engine::Handle<engine::Button>> mapButtons;
    std::vector<engine::Handle<engine::GameObject>> BlockPanel;
    engine::Handle<engine::Slider> experienceSlider;
    engine::Handle<engine::TextGraphic> experienceText;
    int sliderMaxValue = 100;
    /// Preference keys whose integer 1 unlocks the second and the third map button.
    std::string OpenWorld;
    std::string Sandbox;

    void Start() override;

    static void Describe(engine::TypeBuilder<ExperienceManager>& t) {
        t.Field("experiencePerSecond", &ExperienceManager::experiencePerSecond);
        t.Field("unlockThresholds", &ExperienceManager::unlockThresholds);
        t.Field("mapButtons", &ExperienceManager::mapButtons);
        t.Field("BlockPanel", &ExperienceManager::BlockPanel);
        t.Field("experienceSlider", &ExperienceManager::experienceSlider);
        t.Field("experienceText", &ExperienceManager::experienceText);
        t.Field("sliderMaxValue", &ExperienceManager::sliderMaxValue);
        t.Field("OpenWorld", &ExperienceManager::OpenWorld);
        t.Field("Sandbox", &ExperienceManager::Sandbox);
    }

private:
    engine::Routine AddExperienceOverTime();
    void CheckUnlocks();
    void Unlock(std::size_t index);
    void ShowExperience();
};

}  // namespace game
