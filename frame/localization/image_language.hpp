#pragma once
// Swaps the picture of the interface image on its object per language.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/ui/image.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {

struct LanguageSprite {
    /// Matched ignoring letter case ("EN" serves "en").
    std::string languageCode;
    /// Content sprite name.
    std::string sprite;

    static void Describe(engine::TypeBuilder<LanguageSprite>& t) {
        t.Field("languageCode", &LanguageSprite::languageCode);
        t.Field("sprite", &LanguageSprite::sprite);
    }
};

class ImageLanguage final : public engine::Component, public ILocalizedView {
public:
    void Awake() override;
    void OnEnable() override;

    /// Shows the current language's picture; without one the image keeps its picture (a warning).
    void RefreshImage();
    void ChangeImageTo(std::string newSprite);
    void RefreshLanguage() override { RefreshImage(); }

    static void Describe(engine::TypeBuilder<ImageLanguage>& t) {
        t.Field("languageSprites", &ImageLanguage::languageSprites);
    }

    std::vector<LanguageSprite> languageSprites;

private:
    engine::Handle<engine::Image> imgComponent;
};

}  // namespace game
