/*
 * Brings the stored level and the engine's level into agreement once per scene start. The
 * coroutine waits a frame, reconciles, waits another frame and destroys the component. Listeners
 * hear of it only if the engine's level really changes.
 */
#include "frame/settings/quality/start_quality_setter.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/render/quality_settings.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"
#include "frame/settings/quality/quality_platform.hpp"

namespace game {

void StartQualitySetter::Start() { StartCoroutine(SetLevel()); }

engine::Routine StartQualitySetter::SetLevel() {
    co_await engine::NextFrame();
    Reconcile();
    co_await engine::NextFrame();
    GetWorld().Destroy(this);
}

void StartQualitySetter::Reconcile() {
    engine::World& world = GetWorld();
    engine::PrefStore& prefs = world.Prefs();
    engine::QualitySettings& quality = engine::QualitySettings::Of(world);
    const std::string_view key = QualityLevelChanger::kQualityKey;
    const int current = quality.GetQualityLevel();

    // Never below 0, even with an empty level list, since std::clamp requires its lower bound not
    // to exceed the upper.
    const int highest = std::max(quality.Count() - 1, 0);
    int level = current;
    if (!prefs.HasKey(key)) {
        // A default beyond the list is limited too: 1 with a single level becomes 0.
        level = std::clamp(QualityPlatform::IsMobile() ? defaultSwitch_Mobile : defaultSwitch_PC, 0, highest);
    } else {
        level = prefs.GetInt(key, current);
        if (level < 0 || level > highest) {
            // A level the project no longer has (its level list changed): keep the nearest one.
            engine::LogWarning("Stored quality level {} is out of range 0..{}; using the nearest", level, highest);
            level = std::clamp(level, 0, highest);
            prefs.SetInt(key, level);
        }
        if (QualityPlatform::IsIOSMobile() && level > 0) {
            level = 0;
            prefs.SetInt(key, 0);
        }
    }
    // On a first start whose default equals the current level, nothing is written and the key
    // stays absent.
    if (level == current) return;
    quality.SetQualityLevel(level);
    prefs.SetInt(key, level);
    QualityLevelChanger::OnQualityLevelChanged().Raise(level);
}

}  // namespace game
