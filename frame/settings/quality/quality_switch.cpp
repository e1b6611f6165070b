/*
 * Cycles the quality level with a single button. A press takes the stored level, wraps it to the
 * next one, stores it, applies it to the engine and then updates the label. The preference key and
 * the change event belong to QualityLevelChanger, so both controls work on the same state.
 */
#include "frame/settings/quality/quality_switch.hpp"

#include <string>
#include <string_view>

#include "engine/core/world.hpp"
#include "engine/render/quality_settings.hpp"
#include "frame/settings/quality/math_extentions_quality.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"

namespace game {
namespace {

/// The label texts are format texts without arguments: doubled braces stand for one.
std::string UnescapeBraces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second brace of a pair: "{{" gives "{", while a single brace is kept as it is.
        if ((text[i] == '{' || text[i] == '}') && i + 1 < text.size() && text[i + 1] == text[i]) ++i;
    }
    return out;
}

}  // namespace

int QualitySwitch::QualityIndex() const { return QualityLevelChanger::StoredOrCurrentLevel(GetWorld()); }

void QualitySwitch::SetQualityIndex(int level) { GetWorld().Prefs().SetInt(QualityLevelChanger::kQualityKey, level); }

// Applies the stored level to the engine; with none stored, the index is the engine's own level
// and no change is raised.
void QualitySwitch::Start() {
    SetEngineLevel(QualityIndex());
    UpdateLabel();
}

void QualitySwitch::OnPointerClick(engine::PointerEventData&) { OnPointerClick(); }

void QualitySwitch::OnPointerClick() {
    const int count = engine::QualitySettings::Of(GetWorld()).Count();
    // With two levels, 1 + 1 wraps to 0. With no levels the range 0..-1 is empty and Repeat gives
    // 0.
    const int next = MathExtentions_Quality::Repeat(QualityIndex() + 1, 0, count - 1);
    SetQualityIndex(next);
    SetEngineLevel(next);
    UpdateLabel();
}

void QualitySwitch::SetEngineLevel(int level) {
    engine::QualitySettings& quality = engine::QualitySettings::Of(GetWorld());
    const int before = quality.GetQualityLevel();
    // The level is read back afterwards, so the event carries what the engine really uses, not
    // what was asked for.
    quality.SetQualityLevel(level);
    // The camera distances, fog and level-bound objects follow the switch at once.
    if (quality.GetQualityLevel() != before) QualityLevelChanger::OnQualityLevelChanged().Raise(quality.GetQualityLevel());
}

void QualitySwitch::UpdateLabel() {
    engine::TextGraphic* label = CurrentFpsText.Get();
    if (!label) return;
    const int level = engine::QualitySettings::Of(GetWorld()).GetQualityLevel();
    if (level == 1)
        label->SetText(UnescapeBraces(HighQuality.GetString()));
    else if (level == 0)
        label->SetText(UnescapeBraces(LowQuality.GetString()));
}

}  // namespace game
