#include "app/sdl_audio.hpp"

#include <alsa/asoundlib.h>

#include <cstring>

#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"

namespace frontend {

namespace {
// Without a sound card ALSA writes its own lines to stderr while SDL probes it;
// the warning below says what the player needs to know. SDL loads the same
// libasound, so the handler set here is the one it reports through.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(const engine::AudioFormat& format, engine::AudioPull pull) {
    Close();
    snd_lib_error_set_handler(&DropAlsaMessage);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::LogWarning("Audio: no sound ({})", SDL_GetError());
        return false;
    }
    _subsystem = true;
    _format = format;
    _pull = std::move(pull);
    SDL_AudioSpec want{};
    want.freq = format.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(format.channels);
    // About 21 ms at 48 kHz: short enough for button clicks, long enough not to starve.
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        engine::LogWarning("Audio: no output device ({})", SDL_GetError());
        _pull = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
        return false;
    }
    engine::LogInfo("Audio: {} Hz, {} channels on '{}'", have.freq, static_cast<int>(have.channels),
                    SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioBackend::Close() {
    if (_device) {
        // Returns once the callback has finished; it is never called again.
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    _pull = nullptr;
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
}

long long SdlAudioBackend::FramesPulled() const {
    if (!_device) return _frames;
    SDL_LockAudioDevice(_device);
    const long long n = _frames;
    SDL_UnlockAudioDevice(_device);
    return n;
}

void SdlAudioBackend::Callback(void* self, Uint8* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    const int frameBytes = static_cast<int>(sizeof(float)) * b->_format.channels;
    const int frames = frameBytes > 0 ? bytes / frameBytes : 0;
    if (!b->_pull || frames <= 0) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    b->_pull(reinterpret_cast<float*>(stream), frames);
    b->_frames += frames;
}

bool InstallSdlAudio(engine::World& world) {
    auto backend = std::make_shared<SdlAudioBackend>();
    engine::AudioSystem& audio = engine::EnsureAudioSystem(world);
    audio.SetBackend(backend);
    return backend->IsOpen();
}

}  // namespace frontend
