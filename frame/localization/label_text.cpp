/*
 * Hides which of two label kinds an object carries. Get and Set work through the common base that
 * Find returns, while SetFont looks up the concrete types to give each its own font.
 */
#include "frame/localization/label_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"

namespace game {

engine::TextGraphic* LabelText::Find(engine::GameObject& go) {
    if (auto* rich = go.GetComponent<engine::RichText>()) return rich;
    return go.GetComponent<engine::Text>();
}

std::string LabelText::Get(engine::GameObject& go) {
    engine::TextGraphic* label = Find(go);
    return label ? label->GetText() : std::string();
}

bool LabelText::Set(engine::GameObject& go, std::string text) {
    engine::TextGraphic* label = Find(go);
    if (!label) return false;
    label->SetText(std::move(text));
    return true;
}

bool LabelText::SetFont(engine::GameObject& go, const std::string& richFont, const std::string& plainFont) {
    // Keep the same order as Find: LanguageFonts::ApplyTo checks the font name for Find's label,
    // then relies on this choice.
    if (auto* rich = go.GetComponent<engine::RichText>()) {
        rich->font = richFont;
        return true;
    }
    if (auto* plain = go.GetComponent<engine::Text>()) {
        plain->font = plainFont;
        return true;
    }
    return false;
}

}  // namespace game
