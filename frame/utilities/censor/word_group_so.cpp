/*
 * Joins a word list into one text and merges pasted text into it, comparing each token with the
 * listed words and then rebuilding the list as surviving old words followed by accepted new ones.
 */
#include "frame/utilities/censor/word_group_so.hpp"

#include <algorithm>

#include "engine/util/text.hpp"

namespace game {
namespace {

std::string TrimQuotes(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == '"') ++begin;
    while (end > begin && text[end - 1] == '"') --end;
    return std::string(text.substr(begin, end - begin));
}

}  // namespace

std::string WordGroupSO::GetAllBadWords() const { return engine::Join(",", Words); }

void WordGroupSO::AddNewBadWords(std::string_view newWords) {
    // Line breaks become commas, so a \r\n pair leaves at most an empty token, which is skipped
    // below.
    std::string list = engine::Replace(engine::Replace(newWords, "\n", ","), "\r", ",");
    std::vector<std::string> added;
    std::vector<bool> remove(Words.size(), false);
    for (const std::string& raw : engine::Split(list, ',')) {
        std::string token = engine::Trim(engine::Replace(TrimQuotes(raw), "ё", "е"));
        // Length is counted in code points because a single Cyrillic letter already takes two
        // bytes in UTF-8.
        if (token.empty() || token.find(' ') != std::string::npos || engine::CodepointCount(token) < 2) continue;
        const size_t tokenLength = engine::CodepointCount(token);
        bool dropped = false;
        for (size_t w = 0; w < Words.size(); ++w) {
            const std::string& word = Words[w];
            if (word.empty()) continue;
            const size_t wordLength = engine::CodepointCount(word);
            // A longer listed word that contains the token is marked for removal: bad marks
            // badword.
            if (tokenLength < wordLength) {
                if (word.find(token) != std::string::npos) remove[w] = true;
            } else if (token.find(word) != std::string::npos) {
                // A shorter listed word already covers the token.
                dropped = true;
                // Marks set before this point stay right: a word that contains the token also
                // contains the shorter word that covers it.
                break;
            }
        }
        if (dropped) continue;
        const bool known = std::find(Words.begin(), Words.end(), token) != Words.end() ||
                           std::find(added.begin(), added.end(), token) != added.end();
        if (!known) added.push_back(std::move(token));
    }
    std::vector<std::string> kept;
    kept.reserve(Words.size() + added.size());
    // Words is moved from only now, since the loop above still reads it by the indexes that remove
    // shares.
    for (size_t w = 0; w < Words.size(); ++w)
        if (!remove[w]) kept.push_back(std::move(Words[w]));
    for (std::string& word : added) kept.push_back(std::move(word));
    Words = std::move(kept);
}

}  // namespace game
