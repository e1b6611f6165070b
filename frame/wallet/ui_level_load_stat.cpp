#include "frame/wallet/ui_level_load_stat.hpp"

#include <string>

#include "engine/util/text.hpp"

namespace game {

float UILevelLoadStat::Progress(int exp, int need) {
    if (need <= 0) return 1.f;
    return static_cast<float>(exp) / static_cast<float>(need);
}

void UILevelLoadStat::Awake() {
    Level* level = _level.Get();
    if (!level) return;
    _levelCheck = level->OnLevelCheck.Subscribe(this, &UILevelLoadStat::OnLevelCheck);
    // A level created before this counter has already announced itself.
    OnLevelCheck(level->LevelID());
}

void UILevelLoadStat::OnDestroy() {
    _levelCheck.Reset();  // a no-op once the level is gone
}

void UILevelLoadStat::OnLevelCheck(int levelNumber) {
    if (engine::TextGraphic* label = text.Get())
        label->SetText(engine::Replace(format.GetString(), "{0}", std::to_string(levelNumber)));
    Level* level = _level.Get();
    if (engine::Slider* bar = slider.Get(); bar && level)
        bar->SetValue(Progress(level->Exp(), level->GetExpOnLevelUp()));
}

}  // namespace game
