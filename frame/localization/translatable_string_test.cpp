/*
 * Checks how a text picks its language, aligns its entries with the language asset and records a
 * translation source. Each test writes the asset into a headless world with UseLanguages, builds a
 * text from literal entries and compares what it returns, what it stores and what it logs. The
 * asset has to be written before the text's first read, because a successful build is kept; one
 * test leaves it out on purpose.
 */
#include "frame/localization/translatable_string.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/testing/headless_world.hpp"

namespace game {
namespace {

using Entries = std::vector<TranslatableString::TranslationEntry>;

class Texts : public ::testing::Test {
protected:
    // The argument is pasted in as raw JSON, so it must be a whole array, brackets included.
    void UseLanguages(const char* codesJson) {
        hw.AddFile("resources/Languages.json", std::string(R"({"languagesCodes":)") + codesJson + "}");
    }
    engine::testing::HeadlessWorld hw;
    // Refers into hw, so it has to be declared after it.
    engine::World& w = hw.GetWorld();
};

struct ResolveCase {
    // Doubles as the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* what;
    const char* languages;
    Entries entries;
    // Also the code expected in the warning. GetString logs the normalized code, so a warning case
    // needs it in that form.
    const char* current;
    const char* expected;
    bool warns;
};
// gtest finds this by argument-dependent lookup and prints the case's name instead of the struct's
// bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << c.what; }

class TextsResolve : public Texts, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(TextsResolve, CurrentLanguageThenEnglish) {
    const ResolveCase& c = GetParam();
    UseLanguages(c.languages);
    w.Prefs().SetString("Language", c.current);
    TranslatableString text(c.entries);
    engine::LogCapture cap;

    EXPECT_EQ(text.GetString(), c.expected);
    // Compared for equality, so a case also fails on a warning it did not expect.
    EXPECT_EQ(cap.ContainsWarning(std::string("No translation found for language code: ") + c.current), c.warns);
}

// Two cases differ just by the asset. With "en" listed but without an entry, the table holds en ""
// and the fallback stops there, hiding the Russian text. With "ru" alone, both "de" and "en" miss
// and the Russian text is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextsResolve,
    ::testing::Values(
        ResolveCase{"Translated", R"(["en","ru"])", {{"en", "Hello"}, {"ru", "Привет"}}, "ru", "Привет", false},
        ResolveCase{"MissingFallsBackToEnglish", R"(["en","ru"])", {{"en", "Hello"}}, "ru", "Hello", true},
        ResolveCase{"EmptyFallsBackToEnglish", R"(["en","ru"])", {{"en", "Hello"}, {"ru", ""}}, "ru", "Hello", true},
        ResolveCase{"LanguageNotShippedFallsBackToEnglish",
                    R"(["en"])",
                    {{"en", "Hello"}, {"fr", "Salut"}},
                    "fr",
                    "Hello",
                    true},
        ResolveCase{"LaterEntryOfALanguageWins", R"(["en","ru"])", {{"en", "Old"}, {"en", "New"}}, "en", "New", false},
        ResolveCase{"NoEnglishTextShowsEmptyWhileEnglishShips", R"(["en","ru"])", {{"ru", "Привет"}}, "en", "", true},
        ResolveCase{"RussianWhenEnglishIsNotShipped", R"(["ru"])", {{"ru", "Привет"}}, "de", "Привет", true},
        ResolveCase{
            "CodesCompareWithoutCase", R"(["EN","RU"])", {{"en", "Hello"}, {"Ru", "Привет"}}, "ru", "Привет", false}),
    [](const auto& param) { return std::string(param.param.what); });

// No language is set before the first read, so this relies on English being the current one in a
// fresh world. The table from that read also serves the Russian one.
TEST_F(Texts, ResolvesAgainAfterALanguageSwitch) {
    UseLanguages(R"(["en","ru"])");
    const TranslatableString text(Entries{{"en", "Repair"}, {"ru", "Ремонт"}});
    EXPECT_EQ(text.GetString(), "Repair");
    w.Prefs().SetString("Language", "ru");
    EXPECT_EQ(text.GetString(), "Ремонт");
    EXPECT_EQ(text.GetEnString(), "Repair");
}

// The list has two entries before and after, so the size alone proves little: the codes show that
// "fr" went and "ru" was appended.
TEST_F(Texts, LoadingAlignsTheStoredEntriesWithTheShippedLanguages) {
    UseLanguages(R"(["en","ru"])");
    TranslatableString text(Entries{{"en", "Hi"}, {"fr", "Salut"}});

    text.LoadTranslations();

    ASSERT_EQ(text.TranslationsList().size(), 2u);
    EXPECT_EQ(text.TranslationsList()[0].languageCode, "en");
    EXPECT_EQ(text.TranslationsList()[1].languageCode, "ru");
    EXPECT_EQ(text.TranslationsList()[1].text, "");
    EXPECT_EQ(text.GetTranslation("ru"), std::optional<std::string>(""));
    EXPECT_EQ(text.GetTranslation("fr"), std::nullopt);
}

// Three entries are stored; "en" is added while "fr" and "de" go, which leaves two. A hash taken
// before aligning would end in "_3".
TEST_F(Texts, TheHashCountsTheAlignedEntriesWhateverWasReadFirst) {
    UseLanguages(R"(["en","ru"])");
    const TranslatableString fresh(Entries{{"ru", "Мотор"}, {"fr", "Moteur"}, {"de", "Motor"}});
    TranslatableString read(Entries{{"ru", "Мотор"}, {"fr", "Moteur"}, {"de", "Motor"}});
    (void)read.GetString();
    EXPECT_EQ(fresh.GetCurHash("Мотор"), read.GetCurHash("Мотор"));
    EXPECT_TRUE(std::regex_match(fresh.GetCurHash("Мотор"), std::regex("[0-9a-f]{32}_2")));
}

TEST_F(Texts, SetTranslationTakesOnlyShippedLanguages) {
    UseLanguages(R"(["en","ru"])");
    TranslatableString text(Entries{{"en", "Wheel"}});

    text.SetTranslation("fr", "Roue");
    text.SetTranslation("ru", "Колесо");  // works before anything was read

    EXPECT_EQ(text.GetTranslation("fr"), std::nullopt);
    EXPECT_EQ(text.GetTranslation("ru"), std::optional<std::string>("Колесо"));
    // English plus the appended Russian entry: the refused "fr" left nothing behind.
    ASSERT_EQ(text.TranslationsList().size(), 2u);
    EXPECT_EQ(text.TranslationsList()[1].text, "Колесо");
}

// Without the asset even the English lookup misses, yet the stored list stays untouched, so
// HasAnyTranslations still sees "Hello".
TEST_F(Texts, MissingLanguageAssetResolvesToEmptyText) {
    const TranslatableString text(Entries{{"en", "Hello"}});
    engine::LogCapture cap;
    EXPECT_EQ(text.GetString(), "");
    EXPECT_TRUE(cap.ContainsError("LanguageCollectionSO not found in Resources"));
    EXPECT_TRUE(text.HasAnyTranslations());
}

TEST_F(Texts, TranslatingFromASourceRecordsItOnce) {
    UseLanguages(R"(["en","ru"])");
    TranslatableString text(Entries{{"en", ""}, {"ru", "Мотор"}});

    text.TranslateFromRU();

    EXPECT_EQ(text.SourceLanguageCode(), "ru");
    EXPECT_TRUE(std::regex_match(text.TranslatedFromHash(), std::regex("[0-9a-f]{32}_2")));
    EXPECT_TRUE(text.AlreadyTranslated("Мотор"));
    // Starts after the first translation, so the message must come from the repeated call.
    engine::LogCapture cap;
    text.TranslateAllFromSource("Мотор");
    EXPECT_TRUE(cap.Contains(engine::LogLevel::Info, "Already translated from this source text."));
    text.TranslateAllFromSource("");
    EXPECT_TRUE(cap.ContainsError("Source text is empty. Cannot translate."));

    text.TranslateFromString("Engine");
    EXPECT_EQ(text.BaseText(), "Engine");
    EXPECT_EQ(text.SourceLanguageCode(), "--");
    EXPECT_EQ(text.GetTranslation("en"), std::optional<std::string>(""));  // filled by the authors' tool
}

}  // namespace
}  // namespace game
