#pragma once
#include <string_view>

namespace game {

/// Tells character spam: long runs of one character or a short block repeated.
class CharSpam {
public:
    /// Longest allowed run of one character.
    static constexpr int MaxCharRunThreshold = 8;
    /// Allowed further copies of a block (one fewer than the copies that make spam).
    static constexpr int MaxSubstringRunThreshold = 3;

    /// Counted in code points; texts under 5 are never spam.
    static bool IsSpam(std::string_view input);
};

}  // namespace game
