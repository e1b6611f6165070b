#pragma once
// A player-facing text with one entry per language code, resolved against the
// current language each time it is shown.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game {

struct LanguageCollectionSO;

class TranslatableString {
public:
    struct TranslationEntry {
        std::string languageCode;
        std::string text;

        static void Describe(engine::TypeBuilder<TranslationEntry>& t) {
            t.Field("languageCode", &TranslationEntry::languageCode);
            t.Field("text", &TranslationEntry::text);
        }
    };

    TranslatableString() = default;
    explicit TranslatableString(std::vector<TranslationEntry> translations)
        : _translationsList(std::move(translations)) {}

    /// The current language's text; when it has none (or an empty one), a logged
    /// warning and GetDefaultText(), or "" when that is none.
    std::string GetString() const;
    /// The English text, with the same fallback.
    std::string GetEnString() const;
    /// The entry for a code of the language asset ("" when it has no text); none
    /// for a code the asset does not list.
    std::optional<std::string> GetTranslation(std::string_view langCode) const;
    /// The "en" entry, even an empty one, while "en" is a language of the asset;
    /// else the "ru" entry; else none.
    std::optional<std::string> GetDefaultText() const;
    /// Some stored entry has a non-empty text (whatever the language asset says).
    bool HasAnyTranslations() const;

    /// Builds the lookup table once per run of this text, as LoadTranslations does
    /// (a text inside a shared asset is aligned in place); retried on the next read
    /// while the language asset is missing.
    void EnsureTranslationsLoaded() const;
    /// Rebuilds the table and aligns the stored entries with the language asset:
    /// empty entries for its missing languages, none for languages it lacks.
    void LoadTranslations();
    /// Sets the text of a language of the asset; other codes change nothing.
    void SetTranslation(std::string_view langCode, std::string translation);

    // Authoring: records which source a text was translated from. Filling the
    // other languages is done outside the game.
    void TranslateFromString(std::string_view sourceText);
    void TranslateFromRU();
    void TranslateFromEN();
    void TranslateAllFromSource(std::string_view sourceText);
    bool AlreadyTranslated(std::string_view sourceText) const;
    /// 32 hex digits of the text's MD5, "_", the number of stored entries.
    std::string GetCurHash(std::string_view text) const;

    const std::vector<TranslationEntry>& TranslationsList() const { return _translationsList; }
    const std::string& BaseText() const { return _baseText; }
    const std::string& SourceLanguageCode() const { return _sourceLanguageCode; }
    const std::string& TranslatedFromHash() const { return _translatedFromHash; }

    static void Describe(engine::TypeBuilder<TranslatableString>& t) {
        t.Field("baseText", &TranslatableString::_baseText);
        t.Field("translationsList", &TranslatableString::_translationsList);
        t.Field("languageCount", &TranslatableString::_languageCount);
        t.Field("translatedFromHash", &TranslatableString::_translatedFromHash);
        t.Field("sourceLanguageCode", &TranslatableString::_sourceLanguageCode);
    }

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    /// Builds the table, aligns the stored entries and returns the language asset;
    /// null (logged, table and entries unchanged) when the asset is missing.
    std::shared_ptr<const LanguageCollectionSO> BuildTable() const;
    void TranslateFromLanguage(std::string_view code);

    std::string _baseText;
    // Aligned by the first read, also of a text inside a const asset.
    mutable std::vector<TranslationEntry> _translationsList;
    int _languageCount = 0;
    std::string _translatedFromHash;
    std::string _sourceLanguageCode;
    // Run-time only, built on the first read, also of a text inside a const asset.
    mutable Table _translationsDict;
    mutable bool _translationsLoaded = false;
};

}  // namespace game
