/*
 * Decodes the text to code points and applies two tests in turn: a running count of equal
 * neighbours, then a search from each start for a short block copied back to back.
 */
#include "frame/utilities/censor/char_spam.hpp"

#include <algorithm>
#include <string>

#include "engine/util/text.hpp"

namespace game {

bool CharSpam::IsSpam(std::string_view input) {
    const std::u32string text = engine::ToUtf32(input);
    const int length = static_cast<int>(text.size());
    if (length < 5) return false;

    int run = 1;
    for (int i = 1; i < length; ++i) {
        run = text[i] == text[i - 1] ? run + 1 : 1;
        if (run > MaxCharRunThreshold) return true;
    }

    const std::u32string_view view(text);
    const int copies = MaxSubstringRunThreshold + 1;
    for (int block = 2; block <= std::min(5, length / 2); ++block) {
        // With copies at 4, a block of 2 needs 8 code points: abababab matches at start 0, while a
        // text of 7 never enters this loop.
        for (int start = 0; start + copies * block <= length; ++start) {
            const std::u32string_view first = view.substr(start, block);
            bool repeated = true;
            for (int k = 1; k < copies && repeated; ++k) repeated = view.substr(start + k * block, block) == first;
            if (repeated) return true;
        }
    }
    return false;
}

}  // namespace game
