#pragma once
// The look-sensitivity slider: stored in "SensetiveSound"; nothing else reads it.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class SensetiveSettings final : public engine::Component {
public:
    static constexpr std::string_view kSensitivityKey = "SensetiveSound";
    static constexpr std::string_view kFirstLoadKey = "is_FirstLoad";
    static constexpr float kMobileMax = 10.f;
    static constexpr float kMobileDefault = 5.f;
    static constexpr float kDesktopMax = 40.f;
    static constexpr float kDesktopDefault = 15.f;

    void Start() override;
    /// Bound to the slider's change: stores its value.
    void SetVolume();

    static void Describe(engine::TypeBuilder<SensetiveSettings>& t) {
        t.Field("SensetiveSlider", &SensetiveSettings::SensetiveSlider);
        t.Field("VolumeText", &SensetiveSettings::VolumeText);
    }

    engine::Handle<engine::Slider> SensetiveSlider;
    engine::Handle<engine::TextGraphic> VolumeText;
    /// Set when the scene starts; the touch layout is the only one the game ships.
    bool isMobile = true;

private:
    engine::Routine LoadAfterStartUp();
    void ShowLabel(std::string text);
};

}  // namespace game
