#pragma once
// Sound out of the speakers: the engine mixer pulled by SDL's audio thread.
#include <SDL.h>

#include <memory>

#include "engine/audio/audio_backend.hpp"

namespace engine {
class World;
}

namespace frontend {

class SdlAudioBackend final : public engine::IAudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Opens the default output device in `format` (SDL converts when the device differs).
    bool Open(const engine::AudioFormat& format, engine::AudioPull pull) override;
    void Close() override;
    void OnPlay(const engine::PlayRecord&) override {}

    bool IsOpen() const { return _device != 0; }
    /// Frames pulled so far (read on the main thread; approximate while playing).
    long long FramesPulled() const;

private:
    static void Callback(void* self, Uint8* stream, int bytes);

    engine::AudioPull _pull;
    engine::AudioFormat _format;
    SDL_AudioDeviceID _device = 0;
    bool _subsystem = false;
    long long _frames = 0;
};

/// Puts an SDL output behind the world's audio system. False (logged) when no device
/// could be opened; the mixer then keeps running unheard.
bool InstallSdlAudio(engine::World& world);

}  // namespace frontend
