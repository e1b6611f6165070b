/*
 * Loads the window settings from JSON and saves them back, replacing a missing or malformed file
 * by defaults and pulling sizes into the allowed range.
 */
#include "app/window_settings.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/save/atomic_file.hpp"

namespace frontend {

std::filesystem::path WindowSettings::File(const std::filesystem::path& dataDir) { return dataDir / "window.json"; }

WindowSettings WindowSettings::Load(const std::filesystem::path& dataDir) {
    const auto file = File(dataDir);
    auto text = engine::ReadFile(file);
    if (!text) {
        engine::LogWarning("{} not found: using the default window settings", file.string());
        return {};
    }
    WindowSettings read;
    if (!engine::JsonUtility::FromJsonOverwrite(*text, read, file.string())) {
        engine::LogWarning("{} is malformed: using the default window settings", file.string());
        // Fresh defaults, not read, which a failed parse may have partly filled.
        return {};
    }
    // Clamps in place and logs only a change: 100 becomes 320, 20000 becomes 16384, 1280 passes
    // silently. The file keeps its old value until the next Save.
    auto clampSize = [&](int& v, const char* what) {
        const int clamped = std::clamp(v, kMinSize, kMaxSize);
        if (clamped != v) {
            engine::LogWarning("{}: {} {} is out of range; using {}", file.string(), what, v, clamped);
            v = clamped;
        }
    };
    clampSize(read.width, "width");
    clampSize(read.height, "height");
    return read;
}

bool WindowSettings::Save(const std::filesystem::path& dataDir) const {
    return engine::WriteFileAtomic(File(dataDir), engine::JsonUtility::ToJson(*this, true) + "\n");
}

}  // namespace frontend
