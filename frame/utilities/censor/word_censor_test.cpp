/*
 * Runs the word filter against small asset files written into a headless world, then against the
 * real content, and checks the spam and word list helpers on their own. The fixture tests call
 * Lists before censoring, because loaded lists are kept for the rest of the run. The missing-asset
 * test censors first on purpose, to see the failed load tried again.
 */
#include "frame/utilities/censor/word_censor.hpp"

#include <gtest/gtest.h>

#include "engine/base/log.hpp"
#include "engine/testing/headless_world.hpp"
#include "frame/utilities/censor/char_spam.hpp"
#include "frame/utilities/censor/word_group_so.hpp"

namespace game {
namespace {

class WordCensorTest : public ::testing::Test {
protected:
    engine::testing::HeadlessWorld hw;

    // Both arguments are pasted as they are between JSON brackets, so they must be comma-separated
    // quoted strings, or empty for an empty list. NoSuchGroup gets no file, so the filter also has
    // to cope with a group it cannot find.
    void Lists(const std::string& banned, const std::string& allowed) {
        hw.AddFile("resources/Censor.json", R"({"bannedGroupSOs": ["Banned", "NoSuchGroup"], "allowedWordsGroupSOs": ["Allowed"]})");
        hw.AddFile("resources/Banned.json", R"({"Words": [)" + banned + "]}");
        hw.AddFile("resources/Allowed.json", R"({"Words": [)" + allowed + "]}");
    }
};

struct CensorCase {
    const char* text;
    const char* expected;
};

TEST_F(WordCensorTest, MasksBannedWordsAcrossSeparatorsCaseAndLookAlikes) {
    Lists(R"("bad", "bd", "ass", "дурак", "ёж")", R"("class")");
    const CensorCase cases[] = {
        {"b.a.d!!", "*****!!"},
        {"B A D", "*****"},
        {"so bad.", "so ***."},
        {"b\xD0\xB0" "d", "***"},            // Cyrillic а in the middle
        {"b4d", "***"},                       // digits are separators
        {"ass", "***"},
        {"class", "class"},                   // inside an allowed word
        {"classy ass", "classy ***"},
        {"Ты ДУРАК", "Ты *****"},
        {"д-у-р-а-к", "*********"},
        {"ЁЖИК", "**ИК"},                    // ё folded into е
        {"bad bd", "*** **"},
    };
    for (const CensorCase& c : cases) EXPECT_EQ(WordCensor::CensorString(c.text), c.expected) << c.text;
}

// The expected text is the input itself, so the folding of case, ё and look-alike letters used for
// matching must not leak into the output.
TEST_F(WordCensorTest, CleanTextComesBackByteForByte) {
    Lists(R"("bad", "дурак")", "");
    const char* clean[] = {
        "Привет, как дела?!!",    // р, е, и, а, с stay Cyrillic
        "Отличная машина... Честно!!!",
        "good  text -- with   gaps",
        "",
        "Хорошо ёлка",
    };
    for (const char* text : clean) EXPECT_EQ(WordCensor::CensorString(text), text) << text;
}

TEST_F(WordCensorTest, BytesOutsideTheMasksStayAsTypedEvenWhenMalformed) {
    Lists(R"("bad")", R"("class")");
    const CensorCase cases[] = {
        {"bad \xFF ok", "*** \xFF ok"},
        {"\xC3 bad \xE2\x82", "\xC3 *** \xE2\x82"},   // cut-off sequences at both ends
        {"b\xFF" "bad", "b\xFF***"},                     // a stray byte is a letter of its own
    };
    for (const CensorCase& c : cases) EXPECT_EQ(WordCensor::CensorString(c.text), c.expected) << c.text;
}

// One word in each thousand is banned, so 32 masks must land among 31968 allowed matches.
TEST_F(WordCensorTest, ManyAllowedWordsAroundBannedOnesAreCheckedInOnePass) {
    Lists(R"("ass")", R"("class")");
    std::string text;
    std::string expected;
    for (int i = 0; i < 32000; ++i) {
        text += i % 1000 == 999 ? "ass " : "class ";
        expected += i % 1000 == 999 ? "*** " : "class ";
    }
    EXPECT_EQ(WordCensor::CensorString(text), expected);
}

// The banned and the allowed match cover the same span; the allowed one wins even though it is no
// longer.
TEST_F(WordCensorTest, AllowedCopyOfABannedWordCancelsIt) {
    Lists(R"("ass")", R"("ass")");
    EXPECT_EQ(WordCensor::CensorString("ass"), "ass");
}

// The first call runs with no files at all. Adding them afterwards and getting a mask shows that
// the failure was not remembered.
TEST_F(WordCensorTest, MissingAssetLeavesTextAndIsRetried) {
    engine::LogCapture cap;
    EXPECT_EQ(WordCensor::CensorString("bad"), "bad");
    EXPECT_TRUE(cap.ContainsError("Cannot find (Censor) in Resources"));
    Lists(R"("bad")", "");
    EXPECT_EQ(WordCensor::CensorString("bad"), "***");
}

// Builds its own world with the real content, so an edit to the shipped lists can change these
// results.
TEST(WordCensorContent, ShippedListsMaskRussianAndEnglishAndSpareAllowedWords) {
    engine::testing::HeadlessWorld hw({.realContent = true});
    EXPECT_EQ(WordCensor::CensorString("ты сука"), "ты ****");
    EXPECT_EQ(WordCensor::CensorString("застрахуй машину"), "застрахуй машину");
    EXPECT_EQ(WordCensor::CensorString("Shit!"), "****!");
}

// Seven is the longest run of one letter that passes, since eight already hold four copies of a
// two-letter block.
TEST(CharSpam, FlagsRunsAndRepeatedBlocks) {
    const std::pair<const char*, bool> cases[] = {
        {"aaaaaaaaa", true},    // nine: the run rule
        {"aaaaaaaa", true},     // eight: a 2-character block four times
        {"aaaaaaa", false},
        {"abababab", true},
        {"abcabcab", false},
        {"aaaa", false},
        {"", false},
        {"hello world", false},
        {"ахахахах", true},     // counted in letters, not bytes
    };
    for (const auto& [text, spam] : cases) EXPECT_EQ(CharSpam::IsSpam(text), spam) << text;
}

TEST(WordGroupSO, MergesAPastedListKeepingTheShortestForms) {
    WordGroupSO group;
    group.Words = {"badword", "ugly"};
    // The pasted ugly is dropped too, because a listed word also covers a token equal to it.
    group.AddNewBadWords("\"bad\",\nuglyness\r\n x ,two words, ёлка,ugly,new");
    // "bad" replaces "badword"; "uglyness" is covered by "ugly"; short or spaced tokens are skipped.
    EXPECT_EQ(group.Words, (std::vector<std::string>{"ugly", "bad", "елка", "new"}));
    EXPECT_EQ(group.GetAllBadWords(), "ugly,bad,елка,new");
}

}  // namespace
}  // namespace game
