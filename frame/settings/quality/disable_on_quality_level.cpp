/*
 * Switches a list of objects on or off by comparing the quality level with a threshold, first when
 * the component is enabled and then on each level change until it is disabled.
 */
#include "frame/settings/quality/disable_on_quality_level.hpp"

#include "engine/core/world.hpp"
#include "engine/render/quality_settings.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"

namespace game {

void DisableOnQualityLevel::OnEnable() {
    _levelChanged = QualityLevelChanger::OnQualityLevelChanged().Subscribe(this, &DisableOnQualityLevel::ApplyQualitySettings);
    ApplyQualitySettings(engine::QualitySettings::Of(GetWorld()).GetQualityLevel());
}

void DisableOnQualityLevel::OnDisable() {
    _levelChanged.Reset();
}

void DisableOnQualityLevel::ApplyQualitySettings(int qualityLevel) {
    const bool met = qualityLevel >= activeQLandAbove;
    // Handles that resolve to null are skipped; the others are still set.
    for (const auto& handle : _dependantGOs)
        if (engine::GameObject* go = handle.Get()) go->SetActive(met == activateIfConditionMet);
}

}  // namespace game
