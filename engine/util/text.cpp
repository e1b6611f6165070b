/*
 * Handles UTF-8 text: case mapping, conversion, trimming, splitting, joining, replacing and
 * comparing. Work that depends on characters goes through one decoder, which moves a byte position
 * forward and turns ill-formed input into U+FFFD. Split, Join and Replace work on bytes instead
 * and copy them unchanged, apart from the decoder's part in finding spaces when entries are
 * trimmed. Nothing here keeps state between calls.
 */
#include "engine/util/text.hpp"

#include <utf8proc.h>

#include <cstdint>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at pos and advances past it. An ill-formed sequence
// yields one U+FFFD for its longest valid-looking prefix (at least one byte).
char32_t DecodeNext(std::string_view s, size_t& pos) {
    // Needs pos < s.size(), which the loops in this file check before each call. At least one byte
    // is consumed, so those loops come to an end.
    const auto lead = static_cast<uint8_t>(s[pos++]);
    if (lead < 0x80) return lead;
    int trailing = 0;
    // Limits for the next trailing byte. Some lead bytes narrow them for the first one, and the
    // loop widens them again.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // Stray trailing bytes, 0xC0, 0xC1 and anything above 0xF4 end up here and are consumed
        // alone.
        return kReplacement;
    }
    for (int i = 0; i < trailing; ++i) {
        if (pos >= s.size()) return kReplacement;
        const auto b = static_cast<uint8_t>(s[pos]);
        // The offending byte stays unread, so it begins the next code point: E2 82 41 decodes to
        // U+FFFD and then 'A'.
        if (b < low || b > high) return kReplacement;
        // Each trailing byte adds six bits. D0 9F starts as 0x10 and becomes 0x10 << 6 | 0x1F,
        // which is U+041F.
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
        low = 0x80;
        high = 0xBF;
    }
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    auto value = static_cast<utf8proc_int32_t>(cp);
    // Surrogates and values past U+10FFFF are swapped before encoding, because
    // utf8proc_encode_char writes nothing usable for values out of range.
    if (cp > 0x10FFFF || !utf8proc_codepoint_valid(value)) value = kReplacement;
    utf8proc_uint8_t buf[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(value, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

// ASCII is mapped inline: most game text is ASCII and the table lookup dominates otherwise.
template <typename Map>
std::string MapCase(std::string_view text, char asciiFrom, Map map) {
    std::string out;
    // Only a first estimate, since a mapped code point may take a different number of bytes.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (static_cast<uint8_t>(c) < 0x80) {
            // asciiFrom is the first of the 26 letters to change, 'A' or 'a'. Upper and lower case
            // differ in bit 0x20 alone, so the same flip serves both directions.
            const bool flip = c >= asciiFrom && c <= asciiFrom + 25;
            out.push_back(flip ? static_cast<char>(c ^ 0x20) : c);
            ++pos;
            continue;
        }
        const char32_t cp = DecodeNext(text, pos);
        AppendUtf8(out, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

// utf8proc upper-cases U+00DF to U+1E9E; the invariant one-to-one mapping keeps it.
utf8proc_int32_t UpperInvariant(utf8proc_int32_t cp) { return cp == 0xDF ? cp : utf8proc_toupper(cp); }

bool IsWhiteSpace(char32_t cp) {
    // U+0085 is listed by hand because Unicode files it under control characters, not under the
    // separator categories tested below.
    if (cp == ' ' || (cp >= '\t' && cp <= '\r') || cp == 0x85) return true;
    if (cp < 0xA0) return false;
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(cp));
    return category == UTF8PROC_CATEGORY_ZS || category == UTF8PROC_CATEGORY_ZL ||
           category == UTF8PROC_CATEGORY_ZP;
}

std::string_view TrimView(std::string_view text, bool start, bool end) {
    // The text size doubles as the mark for "no non-space found yet", as no code point can begin
    // there.
    size_t first = text.size();
    size_t last = 0;  // one past the final non-space code point
    // Scans the whole text from the front, even to trim the end, because code points are decoded
    // forwards.
    for (size_t pos = 0; pos < text.size();) {
        const size_t begin = pos;
        if (!IsWhiteSpace(DecodeNext(text, pos))) {
            if (first == text.size()) first = begin;
            last = pos;
        }
    }
    // Empty or all-space text gives an empty view, even when just one side is to be trimmed.
    if (first == text.size()) return {};
    const size_t from = start ? first : 0;
    const size_t to = end ? last : text.size();
    // The result points into the caller's text and must not outlive it. Bytes inside it are left
    // as they are, ill-formed ones included.
    return text.substr(from, to - from);
}

// Shared by both Join overloads, since strings and views append alike.
template <typename Part>
std::string JoinParts(std::string_view separator, std::span<const Part> parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += separator;
        out += parts[i];
    }
    return out;
}

}  // namespace

std::string ToLower(std::string_view text) { return MapCase(text, 'A', utf8proc_tolower); }
std::string ToUpper(std::string_view text) { return MapCase(text, 'a', UpperInvariant); }

size_t CodepointCount(std::string_view text) {
    size_t count = 0;
    // An ill-formed prefix counts as one, matching the length that ToUtf32 returns.
    for (size_t pos = 0; pos < text.size(); ++count) DecodeNext(text, pos);
    return count;
}

// The caller must keep pos below text.size(); it is moved past the code point that was read.
char32_t DecodeUtf8(std::string_view text, size_t& pos) { return DecodeNext(text, pos); }

std::u32string ToUtf32(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound, as each code point uses up at least one byte.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(DecodeNext(text, pos));
    return out;
}

std::string ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

std::string Trim(std::string_view text) { return std::string(TrimView(text, true, true)); }
std::string TrimStart(std::string_view text) { return std::string(TrimView(text, true, false)); }
std::string TrimEnd(std::string_view text) { return std::string(TrimView(text, false, true)); }

std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options) {
    const auto bits = static_cast<int>(options);
    const bool removeEmpty = (bits & static_cast<int>(SplitOptions::RemoveEmpty)) != 0;
    const bool trimEntries = (bits & static_cast<int>(SplitOptions::TrimEntries)) != 0;
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        // Empty text finds no separator and yields one empty part, unless RemoveEmpty drops it.
        const size_t end = text.find(separator, start);
        std::string_view part =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (trimEntries) part = TrimView(part, true, true);
        // Tested after trimming, so "a, ,b" with both options gives two parts, while "a,,b" with
        // neither gives three.
        if (!(removeEmpty && part.empty())) parts.emplace_back(part);
        if (end == std::string_view::npos) break;
        // For "a," this equals the text size, where find fails and substr is still valid, giving a
        // last empty part.
        start = end + 1;
    }
    return parts;
}

std::string Join(std::string_view separator, std::span<const std::string> parts) {
    return JoinParts(separator, parts);
}
std::string Join(std::string_view separator, std::span<const std::string_view> parts) {
    return JoinParts(separator, parts);
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern matches everywhere with zero length, so start would not advance and the
    // loop would not end.
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t hit = text.find(from); hit != std::string_view::npos; hit = text.find(from, start)) {
        out.append(text.substr(start, hit - start));
        out.append(to);
        // The search goes on behind the match in the source, so inserted text is not searched
        // again. Replacing "aa" with "b" in "aaa" gives "ba".
        start = hit + from.size();
    }
    out.append(text.substr(start));
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    size_t pa = 0;
    size_t pb = 0;
    // Sizes are not compared up front, because two code points that differ only in case can have
    // different byte lengths.
    while (pa < a.size() && pb < b.size()) {
        const char32_t ca = DecodeNext(a, pa);
        const char32_t cb = DecodeNext(b, pb);
        // Equal code points skip the case table; the others are compared by their upper-case form,
        // one to one.
        if (ca != cb && UpperInvariant(static_cast<utf8proc_int32_t>(ca)) !=
                            UpperInvariant(static_cast<utf8proc_int32_t>(cb))) {
            return false;
        }
    }
    // Both texts must be used up, otherwise "ab" would equal "abc".
    return pa == a.size() && pb == b.size();
}

}  // namespace engine
