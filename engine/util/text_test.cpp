/*
 * Checks the text helpers against literal inputs and expected outputs, partly as tables of cases
 * and partly as single checks. The tests share no state, so they can run in any order. Malformed
 * as well as valid UTF-8 goes through the decoder, and the Cyrillic cases catch code that would
 * treat a byte as a character.
 */
#include "engine/util/text.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Text, CaseMappingCoversCyrillicAndOtherScripts) {
    struct Case {
        const char* mixed;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"ПРИВЕТ, Мир!", "привет, мир!", "ПРИВЕТ, МИР!"},
        {"Ёлка", "ёлка", "ЁЛКА"},
        {"Hello World 123", "hello world 123", "HELLO WORLD 123"},
        {"ÄÖÜ straße", "äöü straße", "ÄÖÜ STRAßE"},  // one-to-one mapping keeps ß
        {"ΣΊΣΥΦΟΣ", "σίσυφοσ", "ΣΊΣΥΦΟΣ"},          // no final-sigma context rule
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToLower(c.mixed), c.lower) << c.mixed;
        EXPECT_EQ(ToUpper(c.mixed), c.upper) << c.mixed;
    }
}

TEST(Text, MalformedUtf8BecomesOneReplacementPerBadSequence) {
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // ED allows only 80 to 9F as its second byte and F4 only 80 to 8F, so in the surrogate and
    // past-the-end cases the lead fails alone and each later byte fails on its own. E2 82 is a
    // proper start of a sequence, so its two bytes share one U+FFFD. Some literals are split
    // because a \x escape would take a following b or A as another hex digit.
    const Case cases[] = {
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xE2\x82", U"\uFFFD"},               // truncated three-byte sequence
        {"\xE2\x82" "A", U"\uFFFDA"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},         // overlong lead is never valid
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80\x80", U"\uFFFD\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf32(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
        // The count must agree with the decoder on bad sequences too.
        EXPECT_EQ(CodepointCount(c.bytes), c.decoded.size()) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(ToLower("\xD0\x9F\xFF"), "п\xEF\xBF\xBD");
}

TEST(Text, Utf32RoundTripAndInvalidCodePoints) {
    const std::string text = "Gar\xC3\xA4ge \xD0\x96 \xE2\x82\xAC \xF0\x9F\x9A\x97";
    EXPECT_EQ(ToUtf8(ToUtf32(text)), text);
    // Six letters, three spaces and three single symbols make 12, though the text takes 19 bytes.
    EXPECT_EQ(CodepointCount(text), 12u);
    EXPECT_EQ(ToUtf8(std::u32string{U'a', char32_t{0xD800}, char32_t{0x110000}, U'b'}),
              "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
}

TEST(Text, TrimStripsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(Trim(" \t\r\n\u00A0\u3000x y\u2028 "), "x y");
    EXPECT_EQ(TrimStart("  x  "), "x  ");
    EXPECT_EQ(TrimEnd("  x  "), "  x");
    EXPECT_EQ(Trim("\u200Bx"), "\u200Bx");  // zero-width space is a format character
    EXPECT_EQ(Trim(" \n "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(Text, SplitKeepsEmptyEntriesUnlessAsked) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Split("a,,b,", ','), (V{"a", "", "b", ""}));
    EXPECT_EQ(Split("", ','), (V{""}));
    EXPECT_EQ(Split("a,,b,", ',', SplitOptions::RemoveEmpty), (V{"a", "b"}));
    EXPECT_EQ(Split(" a , ,b ", ',', SplitOptions::TrimEntries), (V{"a", "", "b"}));
    // Trimming comes before the empty check, so the blank middle entry is dropped too.
    EXPECT_EQ(Split(" a , ,b ", ',', SplitOptions::TrimAndRemoveEmpty), (V{"a", "b"}));
    EXPECT_EQ(Split("один;два", ';'), (V{"один", "два"}));
}

TEST(Text, JoinReplaceAndAffixes) {
    const std::vector<std::string> parts = {"a", "", "c"};
    EXPECT_EQ(Join(", ", parts), "a, , c");
    const std::vector<std::string_view> views = {"x"};
    EXPECT_EQ(Join("-", views), "x");
    EXPECT_EQ(Join("-", std::vector<std::string>{}), "");
    // The match at 0 uses up two letters and the scan resumes at 2, where a single a is left.
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_TRUE(StartsWith("привет", "при"));
    // A prefix longer than the text is simply no match.
    EXPECT_FALSE(StartsWith("при", "привет"));
    EXPECT_TRUE(EndsWith("file.json", ".json"));
    EXPECT_FALSE(EndsWith("file.json", ".JSON"));
}

TEST(Text, EqualsIgnoreCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {"Hello", "hELLO", true}, {"ПРИВЕТ", "привет", true}, {"Ёж", "ёЖ", true},
        {"abc", "abcd", false},   {"abc", "abd", false},      {"", "", true},
        {"straße", "STRASSE", false},  // no multi-letter folding
    };
    for (const auto& c : cases) EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace engine
