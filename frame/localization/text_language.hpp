#pragma once
// Shows one translatable text in the label on its object, in the current
// language and the language font, and redraws after a language switch.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/language_manager.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

class TextLanguage final : public engine::Component, public ILocalizedView {
public:
    /// What curTextLang holds before the label was first written.
    static constexpr const char* kNoLanguage = "-";

    void Start() override;
    void OnEnable() override;

    /// Rewrites the label unless it already shows the current language.
    void RefreshText();
    /// Writes into the label (styled label first); nothing without a label.
    void ChangeTextTo(std::string newText);
    void RefreshLanguage() override { RefreshText(); }

    // Authoring operations (the editor's translation tools; game code never calls them).
    void TranslateFromRU();
    void TranslateFromEN();
    /// Takes the label's current text as the source text.
    void TranslateFromComponent();
    /// The label shows something other than both the "en" and the "ru" text.
    bool HasDifferentComponentText();
    void MainLanguageTranslated() {}

    const TranslatableString& Text() const { return _text; }
    TranslatableString& MutableText() { return _text; }
    const std::string& CurrentTextLanguage() const { return curTextLang; }

    static void Describe(engine::TypeBuilder<TextLanguage>& t) {
        t.Field("_text", &TextLanguage::_text);
        t.Field("curTextLang", &TextLanguage::curTextLang);
    }

private:
    TranslatableString _text;
    std::string curTextLang = kNoLanguage;
};

}  // namespace game
