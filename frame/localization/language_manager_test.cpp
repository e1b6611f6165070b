/*
 * Tests how the language is chosen on first start, kept, switched and announced, using a headless
 * world with in-memory assets and preferences. DeviceLocale fixes the environment variables that
 * the first start reads, and has to be set up before the manager is created, because the manager
 * picks its language in Awake. Probe components record refreshes, and log captures check the
 * messages for a missing asset, a missing manager or a refused language.
 */
#include "frame/localization/language_manager.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/localization/language_btn.hpp"
#include "frame/localization/language_pick_panel.hpp"
#include "frame/localization/localization_components.hpp"

namespace game {
namespace {

/// Sets the locale variables for one test and puts the old values back.
class DeviceLocale {
public:
    // A null argument unsets its variable, so the machine's own locale cannot leak into a test
    // that names just LANG.
    explicit DeviceLocale(const char* lang, const char* lcAll = nullptr, const char* lcMessages = nullptr) {
        Set("LANG", lang);
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
    }
    ~DeviceLocale() {
        // Each name was saved once, so the order of restoring does not matter. A variable that was
        // unset before is unset again, not left empty.
        for (auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    DeviceLocale(const DeviceLocale&) = delete;
    DeviceLocale& operator=(const DeviceLocale&) = delete;

private:
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied into a string before the change below, since setenv may
        // invalidate the pointer that getenv returned.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// Counts the refreshes that reach it, to tell apart no refresh, one refresh and repeated ones.
struct RefreshProbe : engine::Component, ILocalizedView {
    int refreshed = 0;
    void RefreshLanguage() override { ++refreshed; }
};

const char* kEnRu = R"({"languagesCodes":["en","ru"]})";

// Notes a refresh that arrives before its own Awake. The flag is only ever switched on, so a
// later, proper refresh cannot hide an early one.
struct WakeProbe : engine::Component, ILocalizedView {
    bool awake = false;
    bool refreshedBeforeAwake = false;
    void Awake() override { awake = true; }
    void RefreshLanguage() override { refreshedBeforeAwake |= !awake; }
};

class Languages : public ::testing::Test {
protected:
    // Component types are registered before a test body runs, so scene JSON can name
    // "LanguageManager".
    void SetUp() override { RegisterLocalizationComponents(); }
    LanguageManager* MakeManager(engine::World& world) {
        return world.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
    }
    engine::testing::HeadlessWorld hw;
    // Bound to the world inside hw, so hw has to stay declared above it.
    engine::World& w = hw.GetWorld();
};

// The locale is cut at the first of "_.@-" and lowered: "Russian_Russia.1251" becomes "russian",
// which matches by name and gives "ru". The old code "in" comes back as "id", and "sr" is not in
// the table, so it gives "en".
TEST(LanguageCodes, DeviceLocaleNamesMapToTheGamesCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "ru"},
        {"zh_CN.GB2312", "zh"},
        {"de", "de"},
        {"fr-FR", "fr"},
        {"JA_JP", "ja"},
        {"in_ID", "id"},
        {"Russian_Russia.1251", "ru"},
        {"pt_BR.UTF-8", "en"},
        {"sr@latin", "en"},
        {"C", "en"},
        {"POSIX", "en"},
        {"", "en"},
    };
    for (const auto& [locale, code] : cases) EXPECT_EQ(LanguageManager::LanguageCodeFromLocale(locale), code) << locale;
}

TEST(LanguageCodes, MessageLocaleOverridesLangAndEmptyValuesDoNotCount) {
    {
        // LC_ALL is set but empty, so the search moves on to LC_MESSAGES, which beats LANG.
        DeviceLocale locale("de_DE.UTF-8", "", "ru_RU.UTF-8");
        EXPECT_EQ(LanguageManager::GetSystemLanguageCode(), "ru");
    }
    {
        DeviceLocale locale("de_DE.UTF-8", "tr_TR.UTF-8", "ru_RU.UTF-8");
        EXPECT_EQ(LanguageManager::GetSystemLanguageCode(), "tr");
    }
    {
        DeviceLocale locale(nullptr);
        EXPECT_EQ(LanguageManager::GetSystemLanguageCode(), "en");
    }
}

struct FirstStartCase {
    const char* deviceLocale;
    const char* asset;
    const char* stored;
};
// Without this, GoogleTest would print the struct's raw bytes as the parameter.
void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.deviceLocale; }

class LanguagesFirstStart : public Languages, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(LanguagesFirstStart, StoresTheDeviceLanguageWhenTheGameHasIt) {
    const FirstStartCase& c = GetParam();
    DeviceLocale locale(c.deviceLocale);
    hw.AddFile("resources/Languages.json", c.asset);

    MakeManager(w);

    EXPECT_EQ(w.Prefs().GetString("Language", "<none>"), c.stored);
    EXPECT_EQ(LanguageManager::GetLanguage(), c.stored);
}

// Portuguese has no entry in the device table and maps straight to "en". Japanese maps to "ja",
// which the first asset lacks, so SetLanguage refuses it and "en" is stored instead. The "TR" row
// shows that asset codes are lowered before the comparison.
INSTANTIATE_TEST_SUITE_P(Devices, LanguagesFirstStart,
                         ::testing::Values(FirstStartCase{"ru_RU.UTF-8", kEnRu, "ru"},
                                           FirstStartCase{"pt_PT.UTF-8", kEnRu, "en"},
                                           FirstStartCase{"ja_JP.UTF-8", kEnRu, "en"},
                                           FirstStartCase{"ja_JP.UTF-8", R"({"languagesCodes":["en","ja"]})", "ja"},
                                           FirstStartCase{"tr_TR.UTF-8", R"({"languagesCodes":["EN","TR"]})", "tr"}));

// The device language is English, so "ru" after the restart can come only from the stored
// preference.
TEST_F(Languages, ChosenLanguageIsKeptAcrossARestart) {
    DeviceLocale locale("en_US.UTF-8");
    hw.AddFile("resources/Languages.json", kEnRu);
    ASSERT_TRUE(MakeManager(w)->SetLanguage("ru"));

    engine::World& second = hw.Restart();
    MakeManager(second);

    EXPECT_EQ(LanguageManager::GetLanguage(), "ru");
    EXPECT_TRUE(LanguageManager::IsLanguage("ru"));
}

// No device locale is needed: a stored key, even an unusable one, keeps Awake from asking the
// device.
TEST_F(Languages, StoredLanguageTheGameNoLongerShipsFallsBackToEnglish) {
    hw.AddFile("resources/Languages.json", kEnRu);
    w.Prefs().SetString("Language", "de");
    MakeManager(w);
    EXPECT_EQ(LanguageManager::GetLanguage(), "en");
}

TEST_F(Languages, StoredShippedLanguageIsKeptWithoutARefresh) {
    DeviceLocale locale("en_US.UTF-8");
    hw.AddFile("resources/Languages.json", kEnRu);
    w.Prefs().SetString("Language", "ru");
    // Created before the manager, so a refresh during Awake would be counted.
    auto* probe = w.CreateObject("label")->AddComponent<RefreshProbe>();
    MakeManager(w);
    EXPECT_EQ(LanguageManager::GetLanguage(), "ru");
    EXPECT_EQ(probe->refreshed, 0);
}

TEST_F(Languages, SwitchRefreshesWhatIsOnScreenAndAnnouncesTheChange) {
    DeviceLocale locale("en_US.UTF-8");
    hw.AddFile("resources/Languages.json", kEnRu);
    // The first start stores "en" and raises its own notice here. The probes and the listener are
    // added afterwards, so their counts begin with the calls below.
    LanguageManager* manager = MakeManager(w);
    auto* shown = w.CreateObject("shown label")->AddComponent<RefreshProbe>();
    engine::GameObject* hiddenLabel = w.CreateObject("hidden label");
    auto* hidden = hiddenLabel->AddComponent<RefreshProbe>();
    hiddenLabel->SetActive(false);
    engine::GameObject* buttons = w.CreateObject("buttons");
    auto* panel = w.CreateObject("picker")->AddComponent<LanguagePickPanel>();
    panel->SetLangButtons(buttons);
    int notices = 0;
    manager->onChangeLang.Add([&] { ++notices; });

    // "fr" is not in the asset, so SetLanguage returns before it touches the preference, the
    // picker or the listeners.
    EXPECT_FALSE(manager->SetLanguage("fr"));
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(buttons->ActiveSelf());
    EXPECT_EQ(LanguageManager::GetLanguage(), "en");

    EXPECT_TRUE(manager->SetLanguage("ru"));
    EXPECT_EQ(LanguageManager::GetLanguage(), "ru");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(shown->refreshed, 1);
    EXPECT_EQ(hidden->refreshed, 0);  // refreshes itself when shown again
    EXPECT_FALSE(buttons->ActiveSelf());
}

// The manager's object comes first in the scene and switches to "ru" in its Awake, while the
// label's probe may still be asleep. RefreshAll must pass over such a view, which reads the new
// language when it wakes.
TEST_F(Languages, FirstStartRefreshLeavesViewsThatHaveNotWokenYet) {
    DeviceLocale locale("ru_RU.UTF-8");
    engine::ComponentTypes::Register<WakeProbe>("LanguageTestWakeProbe");
    hw.AddFile("resources/Languages.json", kEnRu);
    hw.AddScene("Boot", R"({"objects":[
        {"id":1,"name":"Lang","components":[{"id":2,"type":"LanguageManager"}]},
        {"id":3,"name":"Label","components":[{"id":4,"type":"LanguageTestWakeProbe"}]}]})");
    w.LoadScene("Boot");
    w.RunFrames(1);
    auto* probe = w.FindObjectOfType<WakeProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(LanguageManager::GetLanguage(), "ru");
    EXPECT_FALSE(probe->refreshedBeforeAwake);
}

TEST_F(Languages, SecondManagerRemovesItself) {
    hw.AddFile("resources/Languages.json", kEnRu);
    LanguageManager* first = MakeManager(w);
    MakeManager(w);
    // Runs a frame before counting, so the copy need not vanish at once.
    w.RunFrames(1);
    EXPECT_EQ(LanguageManager::Instance(), first);
    EXPECT_EQ(w.FindObjectsOfType<LanguageManager>().size(), 1u);
}

// With no list, Awake's attempts to set the device language and then "en" both fail, so no key is
// stored. GetLanguage still answers "en", from its default.
TEST_F(Languages, MissingLanguageAssetOffersNoLanguage) {
    // Has to exist before the manager, whose Awake logs the error.
    engine::LogCapture cap;
    LanguageManager* manager = MakeManager(w);
    EXPECT_TRUE(cap.ContainsError("LanguageCollectionSO not found in Resources folder."));
    EXPECT_FALSE(manager->SetLanguage("en"));
    EXPECT_FALSE(w.Prefs().HasKey("Language"));
    EXPECT_EQ(LanguageManager::GetLanguage(), "en");
}

TEST_F(Languages, LanguageButtonsShowOnlyShippedLanguagesAndSwitchOnClick) {
    DeviceLocale locale("en_US.UTF-8");
    hw.AddFile("resources/Languages.json", kEnRu);
    auto makeButton = [&](const char* code) {
        auto* b = w.CreateObject(code)->AddComponent<LanguageBtn>();
        // Set before a frame runs, because Start reads the code to decide whether the button
        // shows.
        b->SetLanguageCode(code);
        return b;
    };
    {
        engine::LogCapture cap;
        // Start runs without a manager here, so the button hides although "ru" is in the asset.
        // New buttons are made once the manager exists.
        LanguageBtn* orphan = makeButton("ru");
        w.RunFrames(1);
        EXPECT_FALSE(orphan->GetGameObject().ActiveSelf());
        EXPECT_TRUE(cap.ContainsWarning("LanguageManager instance not found."));
    }
    MakeManager(w);
    LanguageBtn* ru = makeButton("ru");
    LanguageBtn* fr = makeButton("fr");
    w.RunFrames(1);
    EXPECT_TRUE(ru->GetGameObject().ActiveSelf());
    EXPECT_FALSE(fr->GetGameObject().ActiveSelf());

    ru->OnClick_SetLanguage();
    EXPECT_EQ(LanguageManager::GetLanguage(), "ru");
    engine::LogCapture cap;
    // Called directly although the button is hidden: the click itself must also refuse a language
    // that is not enabled.
    fr->OnClick_SetLanguage();
    EXPECT_TRUE(cap.ContainsWarning("Language fr is not enabled."));
    EXPECT_EQ(LanguageManager::GetLanguage(), "ru");
}

TEST_F(Languages, SceneSetLanguagesAreUsedInsteadOfTheAsset) {
    DeviceLocale locale("de_DE.UTF-8");
    hw.AddFile("resources/Languages.json", kEnRu);
    // The scene list and the asset disagree on purpose: "de" is only in the scene, and "ru" is
    // disabled there but listed in the asset. Storing "de" and refusing "ru" shows that a filled
    // list keeps the asset from being loaded.
    hw.AddScene("Boot", R"({"objects":[{"id":1,"name":"Lang","components":[{"id":2,"type":"LanguageManager",
        "fields":{"languages":[{"code":"en","displayName":"English","enabled":true},
                               {"code":"de","displayName":"Deutsch","enabled":true},
                               {"code":"ru","displayName":"Русский","enabled":false}]}}]}]})");
    w.LoadScene("Boot");
    w.RunFrames(1);
    LanguageManager* manager = LanguageManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(LanguageManager::GetLanguage(), "de");
    EXPECT_FALSE(manager->IsLanguageEnabled("ru"));
    // Disabled entries stay in the list; only the enabled check leaves them out.
    EXPECT_EQ(manager->Languages().size(), 3u);
}

}  // namespace
}  // namespace game
