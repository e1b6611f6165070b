/*
 * Finds the sprite entry for the stored language and writes it into the Image that Awake looked
 * up, so Awake has to run before a refresh can show anything. Refreshes come from OnEnable and,
 * through RefreshLanguage, from the language manager after a switch.
 */
#include "frame/localization/image_language.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "frame/localization/language_collection.hpp"

namespace game {

void ImageLanguage::Awake() {
    imgComponent = GetGameObject().GetComponent<engine::Image>();
    if (!imgComponent.Get()) engine::LogError("ImageLanguage requires an Image component.");
}

void ImageLanguage::OnEnable() { RefreshImage(); }

void ImageLanguage::RefreshImage() {
    const std::string code = LanguageManager::GetLanguage();
    const std::string wanted = LanguageCollectionSO::NormalizeCode(code);
    auto it = std::find_if(languageSprites.begin(), languageSprites.end(), [&](const LanguageSprite& s) {
        return LanguageCollectionSO::NormalizeCode(s.languageCode) == wanted;
    });
    // The first entry with the code decides: if its sprite is empty, a later duplicate is not
    // tried.
    if (it != languageSprites.end() && !it->sprite.empty()) {
        ChangeImageTo(it->sprite);
        return;
    }
    engine::LogWarning("No sprite found for language code: {}. Ensure that the language is enabled and a sprite is "
                       "assigned.",
                       code);
}

void ImageLanguage::ChangeImageTo(std::string newSprite) {
    if (engine::Image* image = imgComponent.Get()) image->sprite = std::move(newSprite);
}

}  // namespace game
