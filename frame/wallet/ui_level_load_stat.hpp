#pragma once
// The on-screen level counter: the level number in `format` and the progress
// through the level on `slider`.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/wallet/level.hpp"

namespace game {

class UILevelLoadStat final : public engine::Component {
public:
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::TextGraphic> text;
    /// A text with the placeholder {0} for the level number.
    TranslatableString format;
    engine::Handle<Level> _level;

    /// Experience over the level's need; full when the level needs nothing (the last level).
    static float Progress(int exp, int need);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<UILevelLoadStat>& t) {
        t.Field("slider", &UILevelLoadStat::slider);
        t.Field("text", &UILevelLoadStat::text);
        t.Field("format", &UILevelLoadStat::format);
        t.Field("_level", &UILevelLoadStat::_level);
    }

private:
    void OnLevelCheck(int level);

    engine::Subscription _levelCheck;
};

}  // namespace game
