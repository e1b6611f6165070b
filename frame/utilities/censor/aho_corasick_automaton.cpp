/*
 * Builds a trie of the patterns, then links each node to the longest proper suffix of its path
 * that is also in the trie. The search follows these links on a mismatch, so it never steps back
 * in the text. All building happens in the constructor; searching only reads the nodes.
 */
#include "frame/utilities/censor/aho_corasick_automaton.hpp"

#include <deque>

namespace game {

AhoCorasickAutomaton::AhoCorasickAutomaton(const std::vector<std::u32string>& patterns) {
    _nodes.emplace_back();
    for (const std::u32string& pattern : patterns) {
        if (pattern.empty()) continue;
        int32_t node = 0;
        for (char32_t c : pattern) {
            int32_t next = Child(node, c);
            if (next < 0) {
                // The new node's index is the size before it is appended. Indices are kept because
                // growing the vector may move the nodes.
                next = static_cast<int32_t>(_nodes.size());
                _nodes[node].Children.emplace(c, next);
                _nodes.emplace_back();
            }
            node = next;
        }
        // A pattern given twice stores its length twice and is reported twice.
        _nodes[node].Output.push_back(static_cast<int32_t>(pattern.size()));
    }

    std::deque<int32_t> queue;
    for (const auto& [c, child] : _nodes[0].Children) {
        _nodes[child].FailureLink = 0;
        queue.push_back(child);
    }
    // Breadth-first order matters: a failure link leads to a shallower node, whose Output must be
    // complete before it is copied.
    while (!queue.empty()) {
        const int32_t node = queue.front();
        queue.pop_front();
        for (const auto& [c, child] : _nodes[node].Children) {
            int32_t fail = _nodes[node].FailureLink;
            while (fail != 0 && Child(fail, c) < 0) fail = _nodes[fail].FailureLink;
            const int32_t target = Child(fail, c);
            _nodes[child].FailureLink = (target >= 0 && target != child) ? target : 0;
            const std::vector<int32_t>& inherited = _nodes[_nodes[child].FailureLink].Output;
            // With "abc" and "bc", the node for "abc" ends up with lengths 3 and 2.
            _nodes[child].Output.insert(_nodes[child].Output.end(), inherited.begin(), inherited.end());
            queue.push_back(child);
        }
    }
}

int32_t AhoCorasickAutomaton::Child(int32_t node, char32_t c) const {
    const auto& children = _nodes[node].Children;
    const auto it = children.find(c);
    return it == children.end() ? -1 : it->second;
}

std::vector<AhoCorasickAutomaton::MatchInterval> AhoCorasickAutomaton::FindMatches(const std::u32string& text) const {
    std::vector<MatchInterval> matches;
    int32_t node = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        while (node != 0 && Child(node, c) < 0) node = _nodes[node].FailureLink;
        if (const int32_t next = Child(node, c); next >= 0) node = next;
        for (const int32_t length : _nodes[node].Output) {
            // For "bc" ending at index 2 the start is 2 - 2 + 1 = 1.
            const int start = static_cast<int>(i) - length + 1;
            if (start < 0) continue;
            matches.push_back({start, static_cast<int>(i)});
        }
    }
    return matches;
}

}  // namespace game
