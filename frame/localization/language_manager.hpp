#pragma once
// The current language: one preference value, chosen from the device language
// on first start, switched by the player, and announced so texts on screen
// can redraw. One manager per run; later copies remove themselves.
#include <string>
#include <string_view>
#include <vector>

#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/bases/persistent_instance.hpp"

namespace game {

struct Language {
    std::string code;
    std::string displayName;
    bool enabled = false;

    static void Describe(engine::TypeBuilder<Language>& t) {
        t.Field("code", &Language::code);
        t.Field("displayName", &Language::displayName);
        t.Field("enabled", &Language::enabled);
    }
};

/// Anything on screen that shows localized content and must redraw after a
/// language switch (the localized text and image components implement it).
class ILocalizedView {
public:
    virtual ~ILocalizedView() = default;
    virtual void RefreshLanguage() = 0;
};

class LanguageManager final : public PersistentInstance<LanguageManager> {
public:
    static constexpr std::string_view DEFAULT_LANG = "en";
    static constexpr std::string_view kLanguageKey = "Language";

    // Instance(): the live manager of the current world; null before the first scene that holds one.

    /// The stored language code, "en" when none is stored (or no world is alive).
    static std::string GetLanguage();
    static bool IsLanguage(std::string_view langCode);

    bool IsLanguageEnabled(std::string_view langCode) const;
    /// Stores the code (flushed with the store's own writes) and refreshes the
    /// screen; false, changing nothing, for a language that is not enabled.
    bool SetLanguage(std::string_view langCode);
    /// Every active ILocalizedView redraws (the texts first, then the images and
    /// the rest), the language picker closes, then onChangeLang.
    void RefreshAll();
    /// The device language (LC_ALL, LC_MESSAGES, then LANG) as a supported code, else "en".
    static std::string GetSystemLanguageCode();
    /// "ru_RU.UTF-8" -> "ru"; languages without a translation of the game, and
    /// "C"/"POSIX"/empty, give "en".
    static std::string LanguageCodeFromLocale(std::string_view locale);
    /// Replaces the language list with every code of the "Languages" asset, enabled.
    void LoadLanguagesFromSO();

    const std::vector<Language>& Languages() const { return _languages; }

    /// Raised after every switch.
    engine::Event<> onChangeLang;

    void Awake() override;

    static void Describe(engine::TypeBuilder<LanguageManager>& t) {
        t.Field("languages", &LanguageManager::_languages);
    }

private:
    /// Scene-set; filled from the asset when the scene leaves it empty.
    std::vector<Language> _languages;
};

}  // namespace game
