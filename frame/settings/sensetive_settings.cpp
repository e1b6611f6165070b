/*
 * Loads, shows and stores the sensitivity chosen with a slider. The coroutine started by Start
 * sets up the slider and label from the stored value or a default; SetVolume later saves what the
 * slider holds. A missing slider or label is tolerated while loading.
 */
#include "frame/settings/sensetive_settings.hpp"

#include <fmt/format.h>

#include "engine/core/world.hpp"

namespace game {

void SensetiveSettings::Start() {
    isMobile = true;
    StartCoroutine(LoadAfterStartUp());
}

engine::Routine SensetiveSettings::LoadAfterStartUp() {
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    engine::PrefStore& prefs = GetWorld().Prefs();
    engine::Slider* slider = SensetiveSlider.Get();
    const float max = isMobile ? kMobileMax : kDesktopMax;
    const float fallback = isMobile ? kMobileDefault : kDesktopDefault;
    // The maximum is set before the value, so that the value is applied within its final range.
    if (slider) slider->SetMaxValue(max);
    // Both keys are needed: a marker without a stored value falls through to the default.
    if (prefs.GetInt(kFirstLoadKey) != 0 && prefs.HasKey(kSensitivityKey)) {
        const float value = prefs.GetFloat(kSensitivityKey);
        if (slider) slider->SetValue(value);
        ShowLabel(fmt::format("{:.2f}", value));
    } else {
        // The default is stored with the marker, so the next start does not read 0.
        if (slider) slider->SetValue(fallback);
        prefs.SetFloat(kSensitivityKey, fallback);
        prefs.SetInt(kFirstLoadKey, 1);
        ShowLabel(isMobile ? fmt::format("{}", fallback) : fmt::format("{:.0f}", fallback));
    }
}

void SensetiveSettings::SetVolume() {
    engine::Slider* slider = SensetiveSlider.Get();
    if (!slider) return;
    const float value = slider->Value();
    GetWorld().Prefs().SetFloat(kSensitivityKey, value);
    ShowLabel(fmt::format("{:.2f}", value));
}

void SensetiveSettings::ShowLabel(std::string text) {
    if (engine::TextGraphic* label = VolumeText.Get()) label->SetText(std::move(text));
}

}  // namespace game
