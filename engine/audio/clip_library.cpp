/*
 * Loads .wav files from one folder on first request and answers later requests from a cache, which
 * also holds null for names that failed.
 */
#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <system_error>

#include "engine/base/log.hpp"

namespace engine {

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;

    std::shared_ptr<const AudioClip> clip;
    // Names are bare stems; anything path-like could reach outside the folder.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name == "." || name == "..") {
        LogError("audio: invalid clip name '{}'", name);
    } else {
        const std::filesystem::path path = _folder / (std::string(name) + ".wav");
        // With ec, a file system error gives false and the logged miss below instead of an
        // exception.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            LogError("audio: no clip '{}' (looked for {})", name, path.string());
        } else {
            clip = LoadWav(path);
        }
    }
    _cache.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::string> ClipLibrary::AvailableNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop is skipped and the list comes back
    // empty.
    for (auto it = std::filesystem::directory_iterator(_folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".wav" && it->is_regular_file(ec)) names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified, hence the sort.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
