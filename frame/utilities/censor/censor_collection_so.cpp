#include "frame/utilities/censor/censor_collection_so.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/util/text.hpp"
#include "frame/utilities/censor/word_group_so.hpp"

namespace game {
namespace {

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

char32_t FoldYo(char32_t c) {
    if (c == U'\u0451') return U'\u0435';
    if (c == U'\u0401') return U'\u0415';
    return c;
}

// Simple case mapping is one code point to one, so positions stay aligned.
std::u32string Lower(const std::u32string& text) {
    std::u32string lowered = engine::ToUtf32(engine::ToLower(engine::ToUtf8(text)));
    return lowered.size() == text.size() ? lowered : text;
}

void AddGroups(engine::Content& content, const std::vector<std::string>& names, std::set<std::u32string>& out) {
    for (const std::string& name : names) {
        if (name.empty()) continue;
        std::shared_ptr<const WordGroupSO> group = content.Load<WordGroupSO>(name);
        if (!group) continue;  // Content has logged it
        for (const std::string& word : group->Words) {
            std::u32string normalized = CensorCollectionSO::NormalizeWord(word);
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

std::string CensorCollectionSO::NormalizeString(std::string_view text) {
    std::u32string u = engine::ToUtf32(text);
    for (char32_t& c : u) c = FoldLookAlike(c);
    return engine::ToUtf8(u);
}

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
    if (!_banned) InitializeBannedWords(content);
    if (_bannedWords.empty() || originalStr.empty()) return std::string(originalStr);

    const std::u32string original = engine::ToUtf32(originalStr);
    // The letters of the text, folded, with where each one stands in the original.
    std::u32string letters;
    std::vector<size_t> position;
    letters.reserve(original.size());
    position.reserve(original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        const char32_t c = FoldLookAlike(FoldYo(original[i]));
        if (IsSeparator(c)) continue;
        letters.push_back(c);
        position.push_back(i);
    }
    letters = Lower(letters);
    // Lowering can turn a folded capital into a look-alike again (none do today); fold once more.
    for (char32_t& c : letters) c = FoldLookAlike(c);

    const std::vector<AhoCorasickAutomaton::MatchInterval> allowed = _allowed->FindMatches(letters);
    std::vector<bool> masked(original.size(), false);
    bool any = false;
    for (const AhoCorasickAutomaton::MatchInterval& match : _banned->FindMatches(letters)) {
        const bool insideAllowed = std::any_of(allowed.begin(), allowed.end(), [&](const auto& a) {
            return a.Start <= match.Start && match.End <= a.End;
        });
        if (insideAllowed) continue;
        for (size_t i = position[match.Start]; i <= position[match.End]; ++i) masked[i] = true;
        any = true;
    }
    if (!any) return std::string(originalStr);

    std::u32string result = original;
    for (size_t i = 0; i < result.size(); ++i)
        if (masked[i]) result[i] = BanReplacer;
    return engine::ToUtf8(result);
}

}  // namespace game
