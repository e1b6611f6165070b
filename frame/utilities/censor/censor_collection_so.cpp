/*
 * Masks banned words by searching a folded copy of the text and writing the result over the
 * original bytes. Listed words and text go through the same foldings, so spellings that look alike
 * meet in one form. The first CensorString call builds the word sets and matchers; later changes
 * to the group lists have no effect until InitializeBannedWords runs again.
 */
#include "frame/utilities/censor/censor_collection_so.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/util/text.hpp"
#include "frame/utilities/censor/word_group_so.hpp"

namespace game {
namespace {

// Pairs go by shape, not sound, and keep their case: U+0440 becomes "p" and U+0420 becomes "P".
char32_t FoldLookAlike(char32_t c) {
    switch (c) {
        case U'\u0430': return U'a';
        case U'\u0410': return U'A';
        case U'\u0435': return U'e';
        case U'\u0415': return U'E';
        case U'\u043E': return U'o';
        case U'\u041E': return U'O';
        case U'\u0440': return U'p';
        case U'\u0420': return U'P';
        case U'\u0441': return U'c';
        case U'\u0421': return U'C';
        case U'\u0445': return U'x';
        case U'\u0425': return U'X';
        case U'\u0443': return U'y';
        case U'\u0423': return U'Y';
        case U'\u0438': return U'u';
        case U'\u0418': return U'U';
        default: return c;
    }
}

// Has to run before FoldLookAlike, which does not know U+0451: that letter becomes U+0435 here and
// "e" there.
char32_t FoldYo(char32_t c) {
    if (c == U'\u0451') return U'\u0435';
    if (c == U'\u0401') return U'\u0415';
    return c;
}

// Simple case mapping is one code point to one, so positions stay aligned.
std::u32string Lower(const std::u32string& text) {
    std::u32string lowered = engine::ToUtf32(engine::ToLower(engine::ToUtf8(text)));
    // Text whose length changed is returned unlowered, because CensorString pairs letters with
    // positions by index.
    return lowered.size() == text.size() ? lowered : text;
}

void AddGroups(engine::Content& content, const std::vector<std::string>& names, std::set<std::u32string>& out) {
    for (const std::string& name : names) {
        if (name.empty()) continue;
        std::shared_ptr<const WordGroupSO> group = content.Load<WordGroupSO>(name);
        if (!group) continue;  // Content has logged it
        for (const std::string& word : group->Words) {
            std::u32string normalized = CensorCollectionSO::NormalizeWord(word);
            // The set merges words that become equal after folding, so the matcher gets each
            // pattern once.
            if (!normalized.empty()) out.insert(std::move(normalized));
        }
    }
}

}  // namespace

bool CensorCollectionSO::IsSeparator(char32_t c) {
    if (c >= U'0' && c <= U'9') return true;
    switch (c) {
        case U' ': case U'.': case U'!': case U'?': case U',': case U'-': case U':': case U';':
        case U'(': case U')': case U'*': case U'~': case U'<': case U'>': case U'\\': case U'|':
        case U'/': case U'"': case U'\'':
            return true;
        default:
            return false;
    }
}

// Unlike NormalizeWord, this keeps case and leaves U+0451 alone.
std::string CensorCollectionSO::NormalizeString(std::string_view text) {
    std::u32string u = engine::ToUtf32(text);
    for (char32_t& c : u) c = FoldLookAlike(c);
    return engine::ToUtf8(u);
}

// Lowering comes before the look-alike fold here and after it in CensorString, with the same
// result: U+0418 becomes U+0438 and then "u" here, "U" and then "u" there.
std::u32string CensorCollectionSO::NormalizeWord(std::string_view word) {
    std::u32string u = engine::ToUtf32(word);
    for (char32_t& c : u) c = FoldYo(c);
    u = Lower(u);
    for (char32_t& c : u) c = FoldLookAlike(c);
    return u;
}

void CensorCollectionSO::InitializeBannedWords(engine::Content& content) {
    _bannedWords.clear();
    _allowedWords.clear();
    AddGroups(content, bannedGroupSOs, _bannedWords);
    AddGroups(content, allowedWordsGroupSOs, _allowedWords);
    _banned = std::make_shared<AhoCorasickAutomaton>(
        std::vector<std::u32string>(_bannedWords.begin(), _bannedWords.end()));
    _allowed = std::make_shared<AhoCorasickAutomaton>(
        std::vector<std::u32string>(_allowedWords.begin(), _allowedWords.end()));
}

std::string CensorCollectionSO::CensorString(std::string_view originalStr, engine::Content& content) {
    // The matcher's presence marks the sets as built, even when no group could be loaded, so a
    // failed load is not retried on each call.
    if (!_banned) InitializeBannedWords(content);
    if (_bannedWords.empty() || originalStr.empty()) return std::string(originalStr);

    // The letters of the text, folded, with the code point each one is.
    struct CodePoint {
        size_t byte;
        size_t length;
    };
    std::vector<CodePoint> points;
    std::u32string letters;
    std::vector<size_t> position;  // letter -> index in points
    points.reserve(originalStr.size());
    letters.reserve(originalStr.size());
    position.reserve(originalStr.size());
    for (size_t pos = 0; pos < originalStr.size();) {
        const size_t start = pos;
        // Decoding moves `pos` past the code point, so start to pos is its byte range.
        const char32_t c = FoldLookAlike(FoldYo(engine::DecodeUtf8(originalStr, pos)));
        points.push_back({start, pos - start});
        // A separator keeps its place in `points` but adds no letter. "b-ad" gives the letters
        // "bad" with positions 0, 2 and 3.
        if (IsSeparator(c)) continue;
        letters.push_back(c);
        position.push_back(points.size() - 1);
    }
    letters = Lower(letters);
    // Lowering can turn a folded capital into a look-alike again (none do today); fold once more.
    for (char32_t& c : letters) c = FoldLookAlike(c);

    // reach[i]: the furthest end of an allowed match starting at letter i or before,
    // so a banned match lies inside an allowed one when reach[its start] >= its end.
    std::vector<int> reach(letters.size(), -1);
    for (const AhoCorasickAutomaton::MatchInterval& a : _allowed->FindMatches(letters))
        reach[static_cast<size_t>(a.Start)] = std::max(reach[static_cast<size_t>(a.Start)], a.End);
    // A running maximum: an allowed match over letters 0 to 5 makes reach[2] at least 5, so a
    // banned match over 2 to 4 is spared.
    for (size_t i = 1; i < reach.size(); ++i) reach[i] = std::max(reach[i], reach[i - 1]);

    // Masked stretches as +1 at the first code point and -1 after the last.
    std::vector<int> cover(points.size() + 1, 0);
    bool any = false;
    for (const AhoCorasickAutomaton::MatchInterval& match : _banned->FindMatches(letters)) {
        if (reach[static_cast<size_t>(match.Start)] >= match.End) continue;
        // For "b-ad" with "bad" banned this adds 1 at index 0 and takes 1 off at index 4, masking
        // four code points, the dash among them. Overlapping matches simply add up.
        ++cover[position[static_cast<size_t>(match.Start)]];
        --cover[position[static_cast<size_t>(match.End)] + 1];
        any = true;
    }
    if (!any) return std::string(originalStr);

    // Every byte outside a mask stays as typed, well-formed or not.
    std::string result;
    result.reserve(originalStr.size());
    int depth = 0;
    for (size_t k = 0; k < points.size(); ++k) {
        depth += cover[k];
        // One star stands for one code point, so a two-byte letter shrinks to one byte. The cast
        // to char holds only while BanReplacer is ASCII.
        if (depth > 0) result.push_back(static_cast<char>(BanReplacer));
        else result.append(originalStr.substr(points[k].byte, points[k].length));
    }
    return result;
}

}  // namespace game
