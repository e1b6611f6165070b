#pragma once
// Clips by name from one folder: "lift_up" is <folder>/lift_up.wav. Each clip
// is decoded once and shared by everyone who asks for it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

class ClipLibrary {
public:
    explicit ClipLibrary(std::filesystem::path folder) : _folder(std::move(folder)) {}

    /// Null when the file is missing or bad; that is logged once per name and
    /// remembered (a file added later is not picked up until Clear()).
    std::shared_ptr<const AudioClip> Get(std::string_view name);
    /// Names of the .wav files in the folder, sorted.
    std::vector<std::string> AvailableNames() const;
    /// Forgets every cached clip; clips already handed out stay valid.
    void Clear() { _cache.clear(); }
    const std::filesystem::path& Folder() const { return _folder; }

private:
    std::filesystem::path _folder;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _cache;
};

}  // namespace engine
