#pragma once
// UTF-8 string helpers. Case mapping is the invariant simple (one code point
// to one code point) mapping; comparisons are ordinal. Malformed UTF-8 reads
// as U+FFFD, one per maximal ill-formed subsequence.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
/// Code points, not bytes and not UTF-16 units.
size_t CodepointCount(std::string_view text);
std::u32string ToUtf32(std::string_view text);
/// The code point at byte `pos` of `text` (pos < size), moving pos past it; an
/// ill-formed sequence is one U+FFFD for its longest valid-looking prefix, as in ToUtf32.
char32_t DecodeUtf8(std::string_view text, size_t& pos);
/// Surrogates and values past U+10FFFF become U+FFFD.
std::string ToUtf8(std::u32string_view text);

/// Strips Unicode white space (tabs, newlines, U+00A0, U+3000...) from the ends.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);

enum class SplitOptions { None = 0, RemoveEmpty = 1, TrimEntries = 2, TrimAndRemoveEmpty = 3 };
/// Empty entries are kept unless asked otherwise ("a,,b" -> "a", "", "b"); "" gives one empty entry.
std::vector<std::string> Split(std::string_view text, char separator, SplitOptions options = SplitOptions::None);
std::string Join(std::string_view separator, std::span<const std::string> parts);
std::string Join(std::string_view separator, std::span<const std::string_view> parts);
/// Every occurrence of from (non-empty) replaced, scanning left to right.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
/// Code point by code point after upper-casing both.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace engine
