#pragma once
// What the mixer needs from an audio output. A device backend (the window
// front end's) pulls mixed frames on the device's own thread; the null backend
// just remembers what was played, for tests and headless runs.
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct AudioFormat {
    int sampleRate = 48000;
    /// 1 or 2 are mixed; further channels are written as silence.
    int channels = 2;
};

/// One Play or PlayOneShot call, as the mixer saw it.
struct PlayRecord {
    std::string clip;
    /// The voice's volume after one-shot scaling and clamping.
    float volume = 1.0f;
    bool oneShot = false;
    bool loop = false;
    glm::vec3 position{0.0f};
};

/// Fills `frames` interleaved frames in the format the backend was opened with.
using AudioPull = std::function<void(float* out, int frames)>;

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    /// Starts output. The backend may call `pull` from any thread, any time,
    /// until Close() returns. False when no output could be opened; the mixer
    /// then keeps running unheard.
    virtual bool Open(const AudioFormat& format, AudioPull pull) = 0;
    /// After this returns `pull` is never called again.
    virtual void Close() = 0;
    /// Main thread, after every successful Play or PlayOneShot.
    virtual void OnPlay(const PlayRecord& record) = 0;
};

class NullAudioBackend final : public IAudioBackend {
public:
    bool Open(const AudioFormat& format, AudioPull pull) override;
    void Close() override;
    void OnPlay(const PlayRecord& record) override;

    bool IsOpen() const { return static_cast<bool>(_pull); }
    const AudioFormat& Format() const { return _format; }
    /// The latest kMaxPlayed plays, oldest first (a headless run may last for hours).
    const std::vector<PlayRecord>& Played() const { return _played; }
    static constexpr int kMaxPlayed = 4096;
    void ClearPlayed() { _played.clear(); }
    /// Pulls `frames` frames the way a device would; empty when closed.
    std::vector<float> Pull(int frames);

private:
    AudioFormat _format;
    AudioPull _pull;
    std::vector<PlayRecord> _played;
};

}  // namespace engine
