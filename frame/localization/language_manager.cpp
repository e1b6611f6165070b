#include "frame/localization/language_manager.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world.hpp"
#include "frame/localization/language_collection.hpp"
#include "frame/localization/language_pick_panel.hpp"
#include "frame/localization/text_language.hpp"

namespace game {
namespace {

struct DeviceLanguage {
    std::string_view code;
    std::string_view name;  // as some systems spell the locale, e.g. "Russian_Russia.1251"
};
// The languages the game can be translated into; every other device language plays in English.
constexpr std::array<DeviceLanguage, 11> kDeviceLanguages{{
    {"ar", "arabic"},
    {"zh", "chinese"},
    {"fr", "french"},
    {"de", "german"},
    {"id", "indonesian"},
    {"in", "indonesian"},  // the old code of Indonesian
    {"ja", "japanese"},
    {"ru", "russian"},
    {"es", "spanish"},
    {"tr", "turkish"},
    {"hi", "hindi"},
}};

}  // namespace

std::string LanguageManager::GetLanguage() {
    engine::World* world = engine::World::Current();
    if (!world) return std::string(DEFAULT_LANG);
    return world->Prefs().GetString(kLanguageKey, DEFAULT_LANG);
}

bool LanguageManager::IsLanguage(std::string_view langCode) { return GetLanguage() == langCode; }

bool LanguageManager::IsLanguageEnabled(std::string_view langCode) const {
    return std::any_of(_languages.begin(), _languages.end(),
                       [&](const Language& l) { return l.enabled && l.code == langCode; });
}

bool LanguageManager::SetLanguage(std::string_view langCode) {
    if (!IsLanguageEnabled(langCode)) return false;
    GetWorld().Prefs().SetString(kLanguageKey, langCode);
    RefreshAll();
    return true;
}

void LanguageManager::RefreshAll() {
    engine::World& world = GetWorld();
    // Finds only created objects: a view of a scene still loading shows the new language when it wakes.
    // Texts first, then images and any other view.
    const std::vector<ILocalizedView*> views = world.FindObjectsOfType<ILocalizedView>();
    for (ILocalizedView* view : views)
        if (dynamic_cast<TextLanguage*>(view)) view->RefreshLanguage();
    for (ILocalizedView* view : views)
        if (!dynamic_cast<TextLanguage*>(view)) view->RefreshLanguage();
    if (LanguagePickPanel* panel = world.FindObjectOfType<LanguagePickPanel>()) panel->HidePanel();
    onChangeLang.Raise();
}

std::string LanguageManager::LanguageCodeFromLocale(std::string_view locale) {
    const std::size_t end = locale.find_first_of("_.@-");
    const std::string language = LanguageCollectionSO::NormalizeCode(locale.substr(0, end));
    for (const DeviceLanguage& l : kDeviceLanguages)
        if (language == l.code || language == l.name) return std::string(l.code == "in" ? "id" : l.code);
    return std::string(DEFAULT_LANG);
}

std::string LanguageManager::GetSystemLanguageCode() {
    // The POSIX order of precedence for message texts; an empty variable does not count.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return LanguageCodeFromLocale(value);
    }
    return std::string(DEFAULT_LANG);
}

void LanguageManager::LoadLanguagesFromSO() {
    auto collection = LanguageCollectionSO::Load();
    if (!collection) {
        engine::LogError(
            "LanguageCollectionSO not found in Resources folder. Please ensure it is located in a Resources folder "
            "and named 'Languages'.");
        return;
    }
    _languages.clear();
    for (const std::string& code : collection->languagesCodes) {
        const std::string lower = LanguageCollectionSO::NormalizeCode(code);
        _languages.emplace_back(lower, lower, true);
    }
}

void LanguageManager::Awake() {
    if (!ClaimInstance()) return;

    if (_languages.empty()) LoadLanguagesFromSO();
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (!prefs.HasKey(kLanguageKey)) {
        if (!SetLanguage(GetSystemLanguageCode())) SetLanguage(DEFAULT_LANG);
    } else if (!IsLanguageEnabled(GetLanguage())) {
        // A language the game no longer ships.
        SetLanguage(DEFAULT_LANG);
    }
}

}  // namespace game
