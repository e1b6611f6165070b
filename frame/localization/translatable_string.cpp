/*
 * Resolves a text's stored entries through a lookup table keyed by normalized language code, which
 * holds just the languages of the language asset. Lookups and SetTranslation first call
 * EnsureTranslationsLoaded, which runs BuildTable until it has succeeded once; BuildTable fills
 * the table from the stored list, then pads and trims that list to match. The texts thus live
 * twice, in the table for reading and in the list for saving and counting, and SetTranslation
 * writes to both. The Translate functions choose a source text, put it into the source language's
 * entry and keep a hash that marks it as done.
 */
#include "frame/localization/translatable_string.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/util/md5.hpp"
#include "frame/localization/language_collection.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {
namespace {
constexpr std::string_view kAssetMissing = "LanguageCollectionSO not found in Resources";
}

// With asset codes "en" and "ru" and stored entries en "Hi" and fr "Salut", the table becomes en
// "Hi", ru "", and the list ends as en "Hi", ru "".
std::shared_ptr<const LanguageCollectionSO> TranslatableString::BuildTable() const {
    auto languages = LanguageCollectionSO::Load();
    if (!languages) {
        engine::LogError("{}", kAssetMissing);
        return nullptr;
    }
    Table table;
    // Seeding each language with "" lets a lookup tell a listed language without text from one the
    // asset lacks.
    for (const std::string& code : languages->languagesCodes) table.try_emplace(LanguageCollectionSO::NormalizeCode(code));
    // A later entry of the same language wins; languages the asset lacks are left out.
    for (const TranslationEntry& entry : _translationsList) {
        auto it = table.find(LanguageCollectionSO::NormalizeCode(entry.languageCode));
        if (it != table.end()) it->second = entry.text;
    }
    _translationsDict = std::move(table);
    _translationsLoaded = true;
    // The stored list follows the table, also on a first read: GetCurHash counts its entries.
    for (const std::string& assetCode : languages->languagesCodes) {
        const std::string code = LanguageCollectionSO::NormalizeCode(assetCode);
        // The scan includes entries appended by earlier rounds, so asset codes that normalize
        // alike add one entry, not two.
        const bool stored = std::any_of(
            _translationsList.begin(), _translationsList.end(),
            [&](const TranslationEntry& e) { return LanguageCollectionSO::NormalizeCode(e.languageCode) == code; });
        if (!stored) _translationsList.push_back({code, ""});
    }
    std::erase_if(_translationsList, [&](const TranslationEntry& e) { return !languages->Contains(e.languageCode); });
    return languages;
}

// Callers go on even when the build failed: the table is then still empty and their lookups miss.
void TranslatableString::EnsureTranslationsLoaded() const {
    if (!_translationsLoaded) BuildTable();
}

void TranslatableString::LoadTranslations() { BuildTable(); }

std::optional<std::string> TranslatableString::GetTranslation(std::string_view langCode) const {
    EnsureTranslationsLoaded();
    auto it = _translationsDict.find(LanguageCollectionSO::NormalizeCode(langCode));
    if (it == _translationsDict.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> TranslatableString::GetDefaultText() const {
    if (auto en = GetTranslation(LanguageManager::DEFAULT_LANG)) return en;
    return GetTranslation("ru");
}

std::string TranslatableString::GetString() const {
    EnsureTranslationsLoaded();
    std::string code = LanguageManager::GetLanguage();
    LanguageCollectionSO::NormalizeInPlace(code);
    // An empty text counts as missing here, whereas GetTranslation returns it as found.
    if (auto it = _translationsDict.find(code); it != _translationsDict.end() && !it->second.empty()) return it->second;
    engine::LogWarning("No translation found for language code: {}, using default text.", code);
    return GetDefaultText().value_or("");
}

std::string TranslatableString::GetEnString() const {
    EnsureTranslationsLoaded();
    // The constant is looked up as it stands, so it must already be in normalized form.
    if (auto it = _translationsDict.find(LanguageManager::DEFAULT_LANG);
        it != _translationsDict.end() && !it->second.empty())
        return it->second;
    engine::LogWarning("No English translation found, using default text.");
    return GetDefaultText().value_or("");
}

// Does not build the table, so the answer can change: a lone fr "Salut" gives true, then false
// once a read has dropped it for an asset of "en" and "ru".
bool TranslatableString::HasAnyTranslations() const {
    return std::any_of(_translationsList.begin(), _translationsList.end(),
                       [](const TranslationEntry& e) { return !e.text.empty(); });
}

void TranslatableString::SetTranslation(std::string_view langCode, std::string translation) {
    // Built first, so a code of the asset is never refused just because nothing was read yet.
    EnsureTranslationsLoaded();
    const std::string code = LanguageCollectionSO::NormalizeCode(langCode);
    auto it = _translationsDict.find(code);
    // Dropped without a log. While the asset is missing the table is empty, so every code ends
    // here.
    if (it == _translationsDict.end()) return;
    auto stored = std::find_if(_translationsList.begin(), _translationsList.end(), [&](const TranslationEntry& e) {
        return LanguageCollectionSO::NormalizeCode(e.languageCode) == code;
    });
    if (stored != _translationsList.end()) {
        stored->text = translation;
    } else {
        _translationsList.push_back({code, translation});
    }
    // Moved last, because the stored entry above still needed the text.
    it->second = std::move(translation);
}

// The count ties the hash to the set of languages: when the asset grows from two to three, "_2"
// becomes "_3" and AlreadyTranslated turns false for the same text.
std::string TranslatableString::GetCurHash(std::string_view text) const {
    EnsureTranslationsLoaded();
    return engine::Md5Hex(text) + "_" + std::to_string(_translationsList.size());
}

bool TranslatableString::AlreadyTranslated(std::string_view sourceText) const {
    return _translatedFromHash == GetCurHash(sourceText);
}

void TranslatableString::TranslateFromString(std::string_view sourceText) {
    _sourceLanguageCode = "--";
    EnsureTranslationsLoaded();
    _baseText = std::string(sourceText);
    TranslateAllFromSource(sourceText);
}

void TranslatableString::TranslateFromLanguage(std::string_view code) {
    EnsureTranslationsLoaded();
    // A copy, since TranslateAllFromSource may overwrite the table entry it came from and still
    // hashes the text afterwards.
    std::string source;
    if (auto it = _translationsDict.find(LanguageCollectionSO::NormalizeCode(code)); it != _translationsDict.end()) {
        source = it->second;
    } else {
        source = GetDefaultText().value_or("");
    }
    // Set before the call, which reads it to find the entry that receives the source text.
    _sourceLanguageCode = std::string(code);
    TranslateAllFromSource(source);
}

void TranslatableString::TranslateFromRU() { TranslateFromLanguage("ru"); }
void TranslatableString::TranslateFromEN() { TranslateFromLanguage(LanguageManager::DEFAULT_LANG); }

void TranslatableString::TranslateAllFromSource(std::string_view sourceText) {
    EnsureTranslationsLoaded();
    if (sourceText.empty()) {
        engine::LogError("Source text is empty. Cannot translate.");
        return;
    }
    if (AlreadyTranslated(sourceText)) {
        engine::LogInfo("Already translated from this source text.");
        return;
    }
    auto languages = LanguageCollectionSO::Load();
    if (!languages) {
        engine::LogError("{}", kAssetMissing);
        return;
    }
    for (const std::string& code : languages->languagesCodes)
        if (LanguageCollectionSO::NormalizeCode(code) == LanguageCollectionSO::NormalizeCode(_sourceLanguageCode))
            SetTranslation(code, std::string(sourceText));
    // Recorded last, so a return above leaves the old hash and the same text can be tried again.
    _translatedFromHash = GetCurHash(sourceText);
}

}  // namespace game
