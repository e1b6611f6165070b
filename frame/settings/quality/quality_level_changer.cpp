/*
 * Steps the engine's quality level up or down, stores the result and announces real changes
 * through one event shared by the whole game. Each enabled changer listens to that same event, so
 * its label also follows levels set by other components.
 */
#include "frame/settings/quality/quality_level_changer.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/render/quality_settings.hpp"
#include "frame/settings/quality/quality_platform.hpp"

namespace game {

engine::Event<int>& QualityLevelChanger::OnQualityLevelChanged() {
    static engine::StaticEvent<int> event;
    return event;
}

int QualityLevelChanger::StoredOrCurrentLevel(engine::World& world) {
    return world.Prefs().GetInt(kQualityKey, engine::QualitySettings::Of(world).GetQualityLevel());
}

void QualityLevelChanger::OnEnable() {
    // Also changes made elsewhere (the start-up setter, the one-button switch) reach the label.
    _levelChanged = OnQualityLevelChanged().Subscribe(this, &QualityLevelChanger::OnLevelChanged);
    // Changes raised while the component was disabled did not reach it, so the label is brought up
    // to date here.
    RefreshUI();
}

void QualityLevelChanger::OnDisable() { _levelChanged.Reset(); }

void QualityLevelChanger::OnLevelChanged(int) { RefreshUI(); }

void QualityLevelChanger::OnClick_Increase() {
    engine::QualitySettings& quality = engine::QualitySettings::Of(GetWorld());
    // With the default limit of 1, an iOS device steps from 0 to 1, and a further press returns
    // before anything is stored or raised.
    if (QualityPlatform::IsIOSMobile() && quality.GetQualityLevel() >= maxQualityLevelIOS) return;
    Step(+1);
}

void QualityLevelChanger::OnClick_Decrease() { Step(-1); }

void QualityLevelChanger::Step(int direction) {
    engine::QualitySettings& quality = engine::QualitySettings::Of(GetWorld());
    const int before = quality.GetQualityLevel();
    if (direction > 0)
        quality.IncreaseLevel(false);
    else
        quality.DecreaseLevel(false);
    const int now = quality.GetQualityLevel();
    // At either end of the level list the step may change nothing; listeners are then left alone.
    if (now != before) OnQualityLevelChanged().Raise(now);
    GetWorld().Prefs().SetInt(kQualityKey, now);
    RefreshUI();
}

void QualityLevelChanger::RefreshUI() {
    if (engine::TextGraphic* label = _qualityLevelT.Get())
        label->SetText(std::to_string(engine::QualitySettings::Of(GetWorld()).GetQualityLevel() + 1));
}

}  // namespace game
