/*
 * Accepts an output format and pull callback without starting a device or thread, so mixing runs
 * only when Pull is called.
 */
#include "engine/audio/audio_backend.hpp"

namespace engine {

bool NullAudioBackend::Open(const AudioFormat& format, AudioPull pull) {
    _format = format;
    _pull = std::move(pull);
    return true;
}

void NullAudioBackend::Close() { _pull = nullptr; }

void NullAudioBackend::OnPlay(const PlayRecord& record) {
    // Dropping half at once avoids shifting the list on every play: at 4096 records the oldest
    // 2048 go.
    if (_played.size() >= static_cast<size_t>(kMaxPlayed)) _played.erase(_played.begin(), _played.begin() + kMaxPlayed / 2);
    _played.push_back(record);
}

std::vector<float> NullAudioBackend::Pull(int frames) {
    if (!_pull || frames <= 0 || _format.channels <= 0) return {};
    std::vector<float> out(static_cast<size_t>(frames) * static_cast<size_t>(_format.channels));
    _pull(out.data(), frames);
    return out;
}

}  // namespace engine
