/*
 * Hides its object unless the manager has its language enabled, and passes a click on to
 * SetLanguage, which stores and announces the switch.
 */
#include "frame/localization/language_btn.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {

void LanguageBtn::Start() {
    LanguageManager* manager = LanguageManager::Instance();
    if (!manager) engine::LogWarning("LanguageManager instance not found.");
    // Checked in Start alone, so a code set afterwards does not change visibility.
    GetGameObject().SetActive(manager && manager->IsLanguageEnabled(_languageCode));
}

void LanguageBtn::OnClick_SetLanguage() {
    LanguageManager* manager = LanguageManager::Instance();
    if (!manager) {
        engine::LogWarning("LanguageManager instance not found.");
        return;
    }
    if (!manager->SetLanguage(_languageCode)) engine::LogWarning("Language {} is not enabled.", _languageCode);
}

}  // namespace game
