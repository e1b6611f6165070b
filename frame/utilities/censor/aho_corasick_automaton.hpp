#pragma once
// Multi-pattern matcher over code points: every occurrence of every pattern in
// one pass over the text.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace game {

class AhoCorasickAutomaton {
public:
    /// Positions in the searched text, both inclusive.
    struct MatchInterval {
        int Start = 0;
        int End = 0;
        bool operator==(const MatchInterval&) const = default;
    };

    explicit AhoCorasickAutomaton(const std::vector<std::u32string>& patterns);

    /// Every occurrence, in the order the ends are reached (for one end: the
    /// longer pattern first, then those of the failure chain).
    std::vector<MatchInterval> FindMatches(const std::u32string& text) const;

    size_t NodeCount() const { return _nodes.size(); }

private:
    struct Node {
        std::map<char32_t, int32_t> Children;
        int32_t FailureLink = 0;
        /// Lengths of the patterns ending here: own first, then the failure chain's.
        std::vector<int32_t> Output;
    };
    int32_t Child(int32_t node, char32_t c) const;
    std::vector<Node> _nodes;  // [0] is the root
};

}  // namespace game
