#pragma once
// A one-button quality switch: each press cycles to the next engine level and
// shows "high" or "low" in the current language.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/event_interfaces.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class QualitySwitch final : public engine::Component, public engine::IPointerClickHandler {
public:
    /// "Quality", defaulting to the engine's current level.
    int QualityIndex() const;
    /// Stores "Quality".
    void SetQualityIndex(int level);

    void Start() override;
    /// Cycles to the next level (the lowest after the highest).
    void OnPointerClick();
    void OnPointerClick(engine::PointerEventData& eventData) override;

    static void Describe(engine::TypeBuilder<QualitySwitch>& t) {
        t.Field("CurrentFpsText", &QualitySwitch::CurrentFpsText);
        t.Field("HighQuality", &QualitySwitch::HighQuality);
        t.Field("LowQuality", &QualitySwitch::LowQuality);
    }

    engine::Handle<engine::TextGraphic> CurrentFpsText;
    TranslatableString HighQuality;
    TranslatableString LowQuality;

private:
    void SetEngineLevel(int level);
    void UpdateLabel();
};

}  // namespace game
