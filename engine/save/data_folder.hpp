#pragma once
// Where the player's own files live (preferences, save games). Reads the
// environment on every call; holds no state.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    /// First of: `override` (from --data-dir), $GARAGE_DATA_DIR,
    /// $XDG_DATA_HOME/garage, $HOME/.local/share/garage (the passwd home when
    /// HOME is unset). Empty variables and a relative XDG_DATA_HOME are
    /// ignored. The result is absolute and the folder is created when it can
    /// be; whether it is usable is Problem's to say.
    static std::filesystem::path Resolve(std::optional<std::filesystem::path> override);

    /// Why the player's files cannot be kept in `dir` (it is missing and could
    /// not be made, is no folder, or cannot be written), or nullopt when they can.
    static std::optional<std::string> Problem(const std::filesystem::path& dir);

    /// The value of "--data-dir PATH" or "--data-dir=PATH" in a command line
    /// (args[0] is the program); the last one wins, nullopt when absent.
    static std::optional<std::filesystem::path> OverrideFromArgs(std::span<const char* const> args);

    static std::filesystem::path PrefsFile(const std::filesystem::path& dataDir);
    /// dataDir/saves/<name>.json; characters that could leave the folder or
    /// upset a file system become '_', and an empty name becomes "world".
    static std::filesystem::path WorldSaveFile(const std::filesystem::path& dataDir, std::string_view saveName);
};

}  // namespace engine
