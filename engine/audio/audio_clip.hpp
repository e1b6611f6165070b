#pragma once
// Decoded sound data, always float samples in -1..1, interleaved by channel.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    /// Interleaved: frame i of channel c is samples[i * channels + c].
    std::vector<float> samples;

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    /// Seconds.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

/// RIFF/WAVE with PCM 8/16/24/32-bit integer or 32-bit float samples, mono or
/// stereo. The clip is named after the file stem. A missing or malformed file
/// logs an error and returns null.
std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path);
/// Same, from bytes already in memory; `name` is used in the clip and the log.
std::shared_ptr<const AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string name);

}  // namespace engine
