#pragma once
// The garage executable's command line.
#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace frontend {

struct AppOptions {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    /// The build-list scene (name or index) to start with instead of scene 0.
    std::optional<std::string> scene;
    /// Write the last frame here as PNG when the run ends.
    std::optional<std::filesystem::path> screenshot;
    /// Window size for this run only (window.json is left as it is).
    std::optional<glm::ivec2> size;
    bool help = false;
    /// Set when the command line is wrong; the rest is then unspecified.
    std::string error;

    /// Frames or seconds bound the run (fixed 1/60 s steps instead of real time).
    bool Bounded() const { return frames.has_value() || seconds.has_value(); }
};

/// argv[0] is the program.
AppOptions ParseAppOptions(int argc, const char* const* argv);

extern const char* const kAppUsage;

}  // namespace frontend
