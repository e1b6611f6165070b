#pragma once
// Voices playing clips, one listener, and the mix the output device hears.
//
// Two clocks run side by side: Update() advances each voice's Time() on the
// main thread (that is what game code sees, and what ends a voice), while
// Mix() keeps its own read position per voice as the device pulls samples.
// Both start at the voice's startTime and run at the same rate, so they only
// drift by the device's buffering.
//
// Threading: the device pulls Mix() from its own thread, so every method takes
// the mixer's internal mutex and is safe to call from any thread. Mix() never
// logs or allocates; everything else is meant for the main thread.
//
// Space: left-handed like the rest of the engine (+X right, +Y up, +Z
// forward); the listener's right is cross(+Y, forward), so facing +Z a source
// at +X is heard on the right.
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"

namespace engine {

/// Generation-checked: reads as gone once its voice ends or is stopped.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no voice

    bool IsNone() const { return generation == 0; }
    explicit operator bool() const { return !IsNone(); }
    bool operator==(const VoiceId&) const = default;
};

struct VoiceParams {
    /// 0..1.
    float volume = 1.0f;
    /// Playback rate, 0..3; time advances by delta * pitch.
    float pitch = 1.0f;
    bool loop = false;
    /// 0 plays flat in both ears; 1 pans and fades with position.
    float spatialBlend = 0.0f;
    glm::vec3 position{0.0f};
    /// Metres: full volume up to minDistance, fading linearly to silence at maxDistance.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    /// Seconds into the clip to start from (wrapped for loops).
    float startTime = 0.0f;
    /// Keeps playing while the mixer is paused (pause-menu sounds).
    bool ignorePause = false;
};

class AudioMixer {
public:
    /// Default rolloff of spatial voices (VoiceParams::minDistance / maxDistance).
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 500.0f;
    /// Play calls beyond this many live voices are refused with a warning.
    static constexpr int kMaxVoices = 128;
    /// Played() keeps this many of the latest records, so a long session does not grow it forever.
    static constexpr int kMaxPlayRecords = 4096;

    /// Opens `backend` (if any) in `format` and hands it Mix as its pull.
    explicit AudioMixer(std::shared_ptr<IAudioBackend> backend = nullptr, AudioFormat format = {});
    /// Closes the backend first, so its device thread is done with this mixer.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// A null or empty clip logs an error and returns no voice.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params = {});
    /// A fire-and-forget voice that never loops, at `source.volume * volumeScale`.
    /// `source` carries position and spatial settings for sounds from an object.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f,
                        const VoiceParams& source = {});

    // Voice control; ids of voices that have ended are ignored.
    void Stop(VoiceId voice);
    void StopAll();
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    /// False once ended or stopped, and while paused by Pause(voice). The global
    /// pause does not change it.
    bool IsPlaying(VoiceId voice) const;
    /// True until the voice ends or is stopped (also while paused).
    bool Exists(VoiceId voice) const;
    /// Seconds into the clip; 0 for a voice that is gone.
    float Time(VoiceId voice) const;
    /// Seeks; clamped into the clip (wrapped for loops).
    void SetTime(VoiceId voice, float seconds);
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetPosition(VoiceId voice, glm::vec3 position);
    void SetSpatial(VoiceId voice, float spatialBlend, float minDistance, float maxDistance);
    int VoiceCount() const;

    /// Advances every running voice; ends non-looping voices whose time reaches
    /// the clip length and wraps looping ones.
    void Update(float unscaledDelta);

    /// 0..1, scales everything heard.
    void SetListenerVolume(float volume);
    float ListenerVolume() const;
    /// Freezes every voice (except ignorePause ones): time stops, Mix is silent.
    void SetPaused(bool paused);
    bool Paused() const;
    void SetListenerPose(glm::vec3 position, glm::vec3 forward);

    /// Writes `frames` interleaved frames (resampled linearly from each clip's
    /// rate), replacing what `out` held, each value clamped to -1..1.
    void Mix(float* out, int frames, int channels, int sampleRate);

    /// Every Play/PlayOneShot since the last ClearPlayed (the latest
    /// kMaxPlayRecords of them), in call order.
    std::vector<PlayRecord> Played() const;
    void ClearPlayed();

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double time = 0.0;
        /// Mix's read position, in clip frames.
        double cursor = 0.0;
        std::uint32_t generation = 0;
        bool active = false;
        bool paused = false;
        /// A non-looping voice that Mix has played to the end (Update ends it).
        bool drained = false;
    };

    VoiceId Start(std::shared_ptr<const AudioClip> clip, VoiceParams params, bool oneShot);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Release(Voice& voice);
    void MixVoice(Voice& voice, float* out, int frames, int channels, int sampleRate) const;

    mutable std::mutex _mutex;
    std::shared_ptr<IAudioBackend> _backend;
    std::vector<Voice> _voices;
    std::vector<std::uint32_t> _freeSlots;
    int _liveVoices = 0;
    float _listenerVolume = 1.0f;
    bool _paused = false;
    glm::vec3 _listenerPosition{0.0f};
    glm::vec3 _listenerRight{1.0f, 0.0f, 0.0f};
    std::vector<PlayRecord> _played;
};

}  // namespace engine
