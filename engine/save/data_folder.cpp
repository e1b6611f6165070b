/*
 * Chooses the folder for the player's files, checks that it can be used and builds paths inside
 * it. The path found by OverrideFromArgs is meant for Resolve, which settles on one absolute
 * folder and tries to create it without reporting a failure. Problem then tests such a folder and
 * puts the reason for a failure into words. The functions that name files only join text and do
 * not touch the disk.
 */
#include "engine/save/data_folder.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDataDirFlag = "--data-dir";

// A variable set to empty text counts as unset, so the caller falls through to its next choice.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

std::optional<fs::path> HomeFolder() {
    if (auto home = Env("HOME")) return fs::path(*home);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return fs::path(pw->pw_dir);
    return std::nullopt;
}

fs::path Choose(std::optional<fs::path> override) {
    // "--data-dir=" yields an empty path rather than nullopt, so both forms of "no override" are
    // tested here.
    if (override && !override->empty()) return *override;
    if (auto dir = Env("GARAGE_DATA_DIR")) return *dir;
    // Relative XDG paths are invalid and must be ignored.
    if (auto xdg = Env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "garage";
    if (auto home = HomeFolder()) return *home / ".local" / "share" / "garage";
    LogWarning("No home folder; keeping player data in the current folder");
    return fs::path("garage-data");
}

}  // namespace

fs::path DataFolder::Resolve(std::optional<fs::path> override) {
    std::error_code ec;
    // The path is normalised as text, without following links: "/r/a/../cli/" becomes "/r/cli/"
    // even if "/r/a" does not exist.
    fs::path dir = fs::absolute(Choose(std::move(override)), ec).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();  // no trailing separator
    // A failure is dropped here; Problem tries again and returns the reason.
    fs::create_directories(dir, ec);
    return dir;
}

std::optional<std::string> DataFolder::Problem(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) return fmt::format("it cannot be created ({})", ec.message());
    }
    if (!fs::is_directory(dir, ec)) return std::string("it is not a folder");
    // Permission bits do not tell (root, read-only disks): try to write a file.
    const fs::path probe = dir / fmt::format(".garage-write-test-{}", ::getpid());
    // O_EXCL refuses a name that already exists, so the probe never opens, and the cleanup never
    // removes, a file that was there before.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return fmt::format("it cannot be written ({})", std::generic_category().message(errno));
    ::close(fd);
    fs::remove(probe, ec);
    return std::nullopt;
}

std::optional<fs::path> DataFolder::OverrideFromArgs(std::span<const char* const> args) {
    std::optional<fs::path> result;
    for (size_t i = 1; i < args.size(); ++i) {
        if (!args[i]) continue;
        std::string_view arg = args[i];
        if (arg == kDataDirFlag) {
            if (i + 1 < args.size() && args[i + 1]) {
                // The value is consumed here, so it is not read as a flag itself, even when it
                // starts with dashes.
                result = fs::path(args[++i]);
            } else {
                LogWarning("{} needs a folder", kDataDirFlag);
            }
        } else if (arg.starts_with(kDataDirFlag) && arg.size() > kDataDirFlag.size() &&
                   arg[kDataDirFlag.size()] == '=') {
            // The flag has 10 characters, so '=' must be at index 10 and the value starts at 11.
            // "--data-directory" has 'e' at index 10 and is passed over.
            result = fs::path(std::string(arg.substr(kDataDirFlag.size() + 1)));
        }
    }
    return result;
}

fs::path DataFolder::PrefsFile(const fs::path& dataDir) { return dataDir / "prefs.db"; }

fs::path DataFolder::WorldSaveFile(const fs::path& dataDir, std::string_view saveName) {
    std::string name;
    for (char c : saveName) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters; the cast keeps letters such as "ü" intact.
        auto u = static_cast<unsigned char>(c);
        bool unsafe = u < 0x20 || u == 0x7f || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += unsafe ? '_' : c;
    }
    // Must come before the test of the first character, since front() on an empty string is
    // undefined.
    if (name.empty()) name = "world";
    // No hidden files, and never "." or "..".
    if (name.front() == '.') name.insert(name.begin(), '_');
    // The extension is appended as text, so "v1.2" gives "v1.2.json" and keeps its own dot.
    return dataDir / "saves" / (name + ".json");
}

}  // namespace engine
