#pragma once
// The censor asset: banned and allowed word groups (each a WordGroupSO asset
// named here) and the matcher compiled from them.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/utilities/censor/aho_corasick_automaton.hpp"

namespace engine {
class Content;
}

namespace game {

class CensorCollectionSO {
public:
    static constexpr char32_t BanReplacer = U'*';

    /// Names of WordGroupSO assets (resources/<name>.json).
    std::vector<std::string> bannedGroupSOs;
    std::vector<std::string> allowedWordsGroupSOs;

    /// Masks every banned word with "*" over the stretch of the text it covers,
    /// separators inside included. Matching ignores separators (blanks,
    /// punctuation, digits), case, ё/е and Cyrillic letters that look Latin;
    /// a match lying inside an allowed word is left alone. Everything outside
    /// the masks comes back as typed: a clean text is returned byte for byte.
    /// Builds the word sets from `content` on first use.
    std::string CensorString(std::string_view originalStr, engine::Content& content);

    /// Rebuilds both word sets and the matchers; missing groups are logged and skipped.
    void InitializeBannedWords(engine::Content& content);
    /// Look-alike Cyrillic letters replaced by their Latin partners.
    static std::string NormalizeString(std::string_view text);
    /// ё/Ё folded into е/Е, lowered (invariant), look-alikes folded.
    static std::u32string NormalizeWord(std::string_view word);
    static bool IsSeparator(char32_t c);

    const std::set<std::u32string>& BannedWords() const { return _bannedWords; }
    const std::set<std::u32string>& AllowedWords() const { return _allowedWords; }
    bool IsBuilt() const { return _banned != nullptr; }

    static void Describe(engine::TypeBuilder<CensorCollectionSO>& t) {
        t.Field("bannedGroupSOs", &CensorCollectionSO::bannedGroupSOs);
        t.Field("allowedWordsGroupSOs", &CensorCollectionSO::allowedWordsGroupSOs);
    }

private:
    std::set<std::u32string> _bannedWords;
    std::set<std::u32string> _allowedWords;
    std::shared_ptr<const AhoCorasickAutomaton> _banned;
    std::shared_ptr<const AhoCorasickAutomaton> _allowed;
};

}  // namespace game
