#pragma once
// The master volume slider: stored in "VolumeSound" (0..1), applied through
// the mute arbiter so a mute keeps its silence and ends at the slider's value.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_graphic.hpp"

namespace game {

class VolumeSettings final : public engine::Component {
public:
    static constexpr std::string_view kVolumeKey = "VolumeSound";
    static constexpr std::string_view kFirstLoadKey = "isFirstLoad";
    static constexpr float kDefaultVolume = 0.8f;

    void Awake() override;
    void Start() override;
    /// Bound to the slider's change: stores and applies its value.
    void SetVolume();

    static void Describe(engine::TypeBuilder<VolumeSettings>& t) {
        t.Field("volumeSlider", &VolumeSettings::volumeSlider);
        t.Field("VolumeText", &VolumeSettings::VolumeText);
    }

    engine::Handle<engine::Slider> volumeSlider;
    engine::Handle<engine::TextGraphic> VolumeText;

private:
    engine::Routine LoadAfterStartUp();
    void Silence();
    void ShowLabel(std::string text);
};

}  // namespace game
