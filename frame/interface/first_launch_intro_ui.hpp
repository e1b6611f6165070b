#pragma once
// The overlay of the very first launch: types its lines letter by letter, a
// tap skips the rest, then it fades out and remembers that it has been shown.
// All its timing is real time, so it runs while the game is paused.
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class FirstLaunchIntroUI final : public engine::Component {
public:
    static constexpr std::string_view PREF_KEY = "FirstLaunchIntro_Shown";

    engine::Handle<engine::CanvasGroup> rootGroup;
    /// The lines to type, in order; missing entries are passed over.
    std::vector<engine::Handle<engine::TextGraphic>> texts;
    /// Seconds of real time between two revealed characters.
    float typeCharDelay = 0.03f;
    float pauseAfterLine = 1.f;
    float delayBeforeHide = 1.5f;
    float fadeOutDuration = 0.6f;
    bool skipIfShownBefore = true;

    bool Skipped() const { return _skipped; }

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<FirstLaunchIntroUI>& t) {
        t.Field("rootGroup", &FirstLaunchIntroUI::rootGroup);
        t.Field("texts", &FirstLaunchIntroUI::texts);
        t.Field("typeCharDelay", &FirstLaunchIntroUI::typeCharDelay);
        t.Field("pauseAfterLine", &FirstLaunchIntroUI::pauseAfterLine);
        t.Field("delayBeforeHide", &FirstLaunchIntroUI::delayBeforeHide);
        t.Field("fadeOutDuration", &FirstLaunchIntroUI::fadeOutDuration);
        t.Field("skipIfShownBefore", &FirstLaunchIntroUI::skipIfShownBefore);
    }

private:
    engine::Routine IntroRoutine();
    engine::Routine TypeText(engine::Handle<engine::TextGraphic> tmp);
    engine::Routine FadeOutAndClose();
    /// Waits frame by frame until `seconds` of real time have passed or the player tapped.
    engine::Routine WaitRealtimeOrSkip(float seconds);

    bool _skipped = false;
    bool _removed = false;
};

}  // namespace game
