#include "frame/localization/language_fonts.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "frame/localization/label_text.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {

const LanguageFonts* LanguageFonts::OfManager() {
    LanguageManager* manager = LanguageManager::Instance();
    return manager ? manager->GetGameObject().GetComponent<LanguageFonts>() : nullptr;
}

void LanguageFonts::ApplyTo(engine::GameObject& labelObject) const {
    engine::TextGraphic* label = LabelText::Find(labelObject);
    if (!label) return;
    // A font that was never set would leave the label without glyphs: keep the label's own.
    const std::string& font = dynamic_cast<engine::RichText*>(label) ? _Font : _Legacy_Font;
    if (font.empty()) return;
    LabelText::SetFont(labelObject, _Font, _Legacy_Font);
}

}  // namespace game
