#pragma once
// A staged loading screen: its texts fade in one after another. On the very
// first start it plays once by itself; the end panel plays whenever its
// control calls PlayScreen and then moves on to the scene after the loading
// screen (build index 2).
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class LoadingEmulator final : public engine::Component {
public:
    static constexpr std::string_view PrefKey = "HasLaunchedBefore";
    static constexpr int kNextSceneIndex = 2;

    engine::Handle<engine::GameObject> loadingPanel;
    /// Shown one after another, in this order; missing entries are passed over.
    std::vector<engine::Handle<engine::TextGraphic>> loadingTexts;
    /// Seconds of game time after each text has faded in.
    float delayBetween = 2.f;
    /// Seconds of game time for one text to go from transparent to opaque.
    float fadeDuration = 1.f;
    bool isEndPanel = false;

    /// Shows the panel, makes every text transparent and plays them (bound to a control).
    void PlayScreen();
    /// True while the texts play.
    bool IsPlaying() const { return _playing; }

    void Start() override;

    static void Describe(engine::TypeBuilder<LoadingEmulator>& t) {
        t.Field("loadingPanel", &LoadingEmulator::loadingPanel);
        t.Field("loadingTexts", &LoadingEmulator::loadingTexts);
        t.Field("delayBetween", &LoadingEmulator::delayBetween);
        t.Field("fadeDuration", &LoadingEmulator::fadeDuration);
        t.Field("isEndPanel", &LoadingEmulator::isEndPanel);
    }

private:
    void HideAllTexts();
    engine::Routine ShowTextsSequentially();
    engine::Routine FadeInText(engine::Handle<engine::TextGraphic> text);

    bool _playing = false;
};

}  // namespace game
