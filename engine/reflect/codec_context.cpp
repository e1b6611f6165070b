/*
 * Builds the log lines for problems met while reading or writing described data. Error and Warning
 * count the problem, then have Describe put file, object and field path before the message,
 * leaving out whichever is empty.
 */
#include "engine/reflect/codec_context.hpp"

#include <charconv>

#include "engine/base/log.hpp"

namespace engine {

std::string CodecContext::FieldPath() const {
    std::string path;
    for (const Segment& s : _path) {
        if (s.indexPlusOne == 0) {
            // Dots go only before member names, so an index attaches directly.
            if (!path.empty()) path += '.';
            path += s.name;
        } else {
            // Ample for a 64-bit index, which has at most 20 digits.
            char digits[24];
            auto end = std::to_chars(digits, digits + sizeof digits, s.indexPlusOne - 1).ptr;
            path += '[';
            path.append(digits, end);
            path += ']';
        }
    }
    return path;
}

std::string CodecContext::Describe(std::string_view message) const {
    std::string text;
    if (!file.empty()) text += fmt::format("{}: ", file);
    if (!object.empty()) text += fmt::format("object '{}': ", object);
    if (!_path.empty()) text += fmt::format("field '{}': ", FieldPath());
    text += message;
    return text;
}

void CodecContext::Error(std::string_view message) {
    ++_errorCount;
    LogError("{}", Describe(message));
}

void CodecContext::Warning(std::string_view message) {
    ++_warningCount;
    LogWarning("{}", Describe(message));
}

}  // namespace engine
