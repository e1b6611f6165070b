/*
 * Keeps a label in step with the current language. Start and OnEnable both lead to RefreshText,
 * which compares the language with curTextLang, applies the manager's font and writes the text.
 */
#include "frame/localization/text_language.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.hpp"
#include "frame/localization/label_text.hpp"
#include "frame/localization/language_fonts.hpp"

namespace game {
namespace {

// Exact, case-sensitive match; nullopt means no entry, which differs from an entry with empty
// text.
std::optional<std::string> StoredEntry(const TranslatableString& text, std::string_view code) {
    const auto& list = text.TranslationsList();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.languageCode == code; });
    if (it == list.end()) return std::nullopt;
    return it->text;
}

}  // namespace

void TextLanguage::Start() {
    _text.LoadTranslations();
    RefreshText();
}

void TextLanguage::OnEnable() {
    // Without a manager the first write waits for Start.
    if (LanguageManager::Instance()) RefreshText();
}

void TextLanguage::RefreshText() {
    const std::string code = LanguageManager::GetLanguage();
    // Leaves text written by others alone until the language changes.
    if (code == curTextLang) return;
    if (LanguageManager::Instance())
        if (const LanguageFonts* fonts = LanguageFonts::OfManager()) fonts->ApplyTo(GetGameObject());
    ChangeTextTo(_text.GetString());
    curTextLang = code;
}

void TextLanguage::ChangeTextTo(std::string newText) { LabelText::Set(GetGameObject(), std::move(newText)); }

void TextLanguage::TranslateFromRU() { _text.TranslateFromRU(); }

void TextLanguage::TranslateFromEN() { _text.TranslateFromEN(); }

void TextLanguage::TranslateFromComponent() { _text.TranslateFromString(LabelText::Get(GetGameObject())); }

bool TextLanguage::HasDifferentComponentText() {
    const std::string shown = LabelText::Get(GetGameObject());
    // A missing entry counts as different, even from an empty label.
    return StoredEntry(_text, "en") != shown && StoredEntry(_text, "ru") != shown;
}

}  // namespace game
