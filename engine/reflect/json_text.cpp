/*
 * Walks the JSON text once and copies it to a new string, shortening real numbers on the way.
 * Quoted strings are copied whole, so digits inside them are not taken for numbers. A token that
 * starts with a digit or a minus is parsed to a double and printed again.
 */
#include "engine/reflect/json_text.hpp"

#include <charconv>
#include <system_error>

namespace engine {
namespace {

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

}  // namespace

std::string ShortestJsonNumbers(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    std::size_t i = 0;
    while (i < json.size()) {
        const char c = json[i];
        if (c == '"') {
            // Copy the string as it is, escapes included.
            const std::size_t start = i++;
            while (i < json.size() && json[i] != '"') i += json[i] == '\\' ? 2 : 1;
            // A backslash as the last character moves i past the end, so i is brought back to the
            // size.
            i = i < json.size() ? i + 1 : json.size();
            out.append(json.substr(start, i - start));
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t start = i;
        bool real = false;
        while (i < json.size() && IsNumberChar(json[i])) {
            real = real || json[i] == '.' || json[i] == 'e' || json[i] == 'E';
            ++i;
        }
        const std::string_view token = json.substr(start, i - start);
        double value = 0;
        const auto parsed = std::from_chars(token.data(), token.data() + token.size(), value);
        // Integers keep their text, since a long one may not fit a double exactly.
        if (!real || parsed.ec != std::errc() || parsed.ptr != token.data() + token.size()) {
            out.append(token);
            continue;
        }
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, value);
        const std::string_view shortest(text, static_cast<std::size_t>(written.ptr - text));
        // The new text is taken only when shorter: "34.558839999999996" has 18 characters,
        // "34.55884" has 8.
        if (written.ec != std::errc() || shortest.size() >= token.size()) {
            out.append(token);
            continue;
        }
        // "1.000" becomes "1" here and "1.0" below.
        out.append(shortest);
        // Still a float to whoever reads it back.
        if (shortest.find_first_of(".e") == std::string_view::npos) out.append(".0");
    }
    return out;
}

}  // namespace engine
