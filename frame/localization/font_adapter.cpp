/*
 * Puts the language manager's fonts on this object's label at start and on each enable; without
 * LanguageFonts the label stays unchanged.
 */
#include "frame/localization/font_adapter.hpp"

#include "frame/localization/language_fonts.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {

void FontAdapter::Start() { RefreshText(); }

void FontAdapter::OnEnable() { RefreshText(); }

void FontAdapter::RefreshText() {
    if (!LanguageManager::Instance()) return;
    if (const LanguageFonts* fonts = LanguageFonts::OfManager()) fonts->ApplyTo(GetGameObject());
}

}  // namespace game
