#pragma once
// Whole-file writes that never leave a half-written file behind, and the
// shared way to put a damaged file aside instead of overwriting it.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Replaces `file` with `content` so that a crash at any moment leaves either
/// the old or the new content: writes "<file>.tmp" in the same folder, fsyncs
/// it, renames it over `file` and fsyncs the folder. Creates missing parent
/// folders. On failure logs, returns false and leaves the old file untouched.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content);

/// Whole content of a regular file; nullopt when it is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

/// Renames a damaged `file` to "<file>.damaged-YYYYMMDD-HHMMSS" (local time,
/// "-2", "-3"... added when taken) and moves each existing companion
/// "<file><suffix>" (e.g. "-wal") to "<new name><suffix>" so they stay a pair.
/// Returns the new name, or nullopt when `file` or a companion could not be
/// moved (logged); then nothing may be created under the old name.
std::optional<std::filesystem::path> MoveFileAside(
    const std::filesystem::path& file, std::initializer_list<std::string_view> companionSuffixes = {});

}  // namespace engine
