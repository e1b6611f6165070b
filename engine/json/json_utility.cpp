/*
 * Parses and writes JSON text, turning failures into log messages and plain return values. Parse
 * checks nesting before the parser runs, and its errors quote a short excerpt around the problem.
 * The record templates in the header build on these functions.
 */
#include "engine/json/json_utility.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/reflect/json_text.hpp"

namespace engine {
namespace {

constexpr std::size_t kExcerptChars = 40;

// UTF-8 continuation bytes have the form 10xxxxxx: in "é" (C3 A9), A9 matches and C3 doesn't.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Up to kExcerptChars either side of `at`, cut on UTF-8 boundaries and on one line.
std::string Excerpt(std::string_view text, std::size_t at) {
    // Clamped so that substr below can't throw; position 100 in a 200-byte text gives the range 60
    // to 140.
    at = std::min(at, text.size());
    std::size_t begin = at > kExcerptChars ? at - kExcerptChars : 0;
    std::size_t end = std::min(text.size(), at + kExcerptChars);
    while (begin > 0 && begin < text.size() && IsContinuationByte(text[begin])) --begin;
    while (end < text.size() && IsContinuationByte(text[end])) ++end;
    std::string out;
    if (begin > 0) out += "...";
    for (char c : text.substr(begin, end - begin)) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
        // turn into spaces.
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    if (end < text.size()) out += "...";
    return out;
}

std::string From(std::string_view source) {
    return source.empty() ? std::string() : fmt::format(" from {}", source);
}

}  // namespace

bool JsonUtility::NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" doesn't end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 1, "[[1]]" returns true at the second bracket.
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

std::optional<Json> JsonUtility::Parse(std::string_view text, std::string_view source) {
    if (NestsDeeperThan(text, kMaxDepth)) {
        LogError("JSON text{} could not be parsed: nested deeper than {} levels", From(source), kMaxDepth);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1, with 0 for no position, so byte 5 becomes offset 4.
        std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        LogError("JSON text{} could not be parsed: {} near '{}'", From(source), e.what(), Excerpt(text, at));
    } catch (const std::exception& e) {
        LogError("JSON text{} could not be parsed: {} near '{}'", From(source), e.what(), Excerpt(text, 0));
    }
    return std::nullopt;
}

std::string JsonUtility::Dump(const Json& value, bool pretty) {
    try {
        // An indent of -1 selects compact output on one line.
        return ShortestJsonNumbers(value.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace));
    } catch (const std::exception& e) {
        LogError("JSON value could not be written: {}", e.what());
        return "{}";
    }
}

void JsonUtility::LogException(std::string_view what, std::string_view typeName, const std::exception& e) {
    LogError("Record '{}' could not be {}: {}", typeName, what, e.what());
}

bool JsonUtility::CheckObject(const Json& value, std::string_view text, std::string_view source) {
    if (value.is_object()) return true;
    // Empty text means the caller had only a parsed value, so there is nothing to quote.
    if (text.empty()) {
        LogError("JSON value{} is {}, expected an object", From(source), value.type_name());
    } else {
        LogError("JSON text{} is {}, expected an object: '{}'", From(source), value.type_name(), Excerpt(text, 0));
    }
    return false;
}

}  // namespace engine
