#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game {

/// One list of banned or allowed words (content: resources/<name>.json).
struct WordGroupSO {
    std::vector<std::string> Words;

    /// The words joined with ",".
    std::string GetAllBadWords() const;
    /// Merges a pasted list (comma or line separated, quotes allowed): keeps the
    /// shortest form where one word contains another, skips words of one letter
    /// or with a blank, folds ё into е. An authoring aid.
    void AddNewBadWords(std::string_view newWords);

    static void Describe(engine::TypeBuilder<WordGroupSO>& t) { t.Field("Words", &WordGroupSO::Words); }
};

}  // namespace game
