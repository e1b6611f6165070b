#pragma once
// The window's own settings, which no game system owns: kept in
// <data folder>/window.json, e.g. {"width": 1280, "height": 720,
// "fullscreen": false, "vsync": true}.
#include <filesystem>

#include "engine/reflect/type_description.hpp"

namespace frontend {

struct WindowSettings {
    static constexpr int kMinSize = 320;
    static constexpr int kMaxSize = 16384;

    /// Window size in screen coordinates when not fullscreen.
    int width = 1280;
    int height = 720;
    /// Desktop-sized borderless fullscreen.
    bool fullscreen = false;
    bool vsync = true;

    bool operator==(const WindowSettings&) const = default;

    static std::filesystem::path File(const std::filesystem::path& dataDir);
    /// Missing or malformed file: the defaults, with a logged warning; sizes out of
    /// range are clamped (logged).
    static WindowSettings Load(const std::filesystem::path& dataDir);
    /// Written atomically; false (logged) when it could not be written.
    bool Save(const std::filesystem::path& dataDir) const;

    static void Describe(engine::TypeBuilder<WindowSettings>& t) {
        t.Field("width", &WindowSettings::width);
        t.Field("height", &WindowSettings::height);
        t.Field("fullscreen", &WindowSettings::fullscreen);
        t.Field("vsync", &WindowSettings::vsync);
    }
};

}  // namespace frontend
