#pragma once
// A sound coming from an object: its clip plays at the object's position and
// follows it every frame. Disabling or destroying the source stops it.
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class AudioSystem;
class World;

class AudioSource : public Component {
public:
    static void Describe(TypeBuilder<AudioSource>& t);

    /// The clip's name (content/audio/<name>.wav or a clip added to the AudioSystem).
    const std::string& ClipName() const { return _clipName; }
    void SetClip(std::string name);
    /// A clip made in code; it plays as is, whatever the system holds under its name.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    /// Null when the named clip does not exist (logged once per name).
    std::shared_ptr<const AudioClip> Clip();

    // Settings; changes reach what is playing at once.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    /// Takes effect at the next Play.
    void SetLoop(bool loop) { _loop = loop; }
    /// Plays the clip when the source is enabled for the first time.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    /// 0: flat in both ears; 1: positioned.
    float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Metres: full volume up to minDistance, silent from maxDistance.
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float metres);
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float metres);
    /// Plays on, silently.
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    /// Keeps playing while AudioListener pause is on (menu sounds). Takes effect at the next Play.
    bool IgnoreListenerPause() const { return _ignoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { _ignoreListenerPause = ignore; }

    /// Seconds into the clip. Set while stopped: where the next Play starts.
    float Time() const;
    void SetTime(float seconds);
    /// The clip or a one-shot of this source is sounding (false while paused).
    bool IsPlaying() const;

    /// Starts the clip from Time() (0 after a Stop), restarting it if it plays.
    /// Refused (a warning) while the source is disabled or its object inactive.
    void Play();
    /// Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    /// An extra voice at volume * volumeScale that never loops and does not
    /// replace the clip.
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    /// A fully positioned sound at `position` with no object behind it.
    static VoiceId PlayClipAtPoint(World& world, std::string_view clipName, glm::vec3 position, float volume = 1.0f);
    static VoiceId PlayClipAtPoint(World& world, std::shared_ptr<const AudioClip> clip, glm::vec3 position,
                                   float volume = 1.0f);

    /// The voice of the clip (none when stopped), for the mixer's finer controls.
    VoiceId Voice() const { return _voice; }
    /// Moves this source's voices to the object's position; the AudioSystem calls it each frame.
    void FollowObject(AudioMixer& mixer);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale = 1.0f;
    };

    /// Null once the world's system is gone (teardown); never creates it.
    AudioMixer* Mixer() const;
    VoiceParams Params() const;
    float HeardVolume() const { return _mute ? 0.0f : _volume; }
    void PushVolume();
    void PushSpatial();
    bool CanPlay(const char* what);

    std::string _clipName;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    float _spatialBlend = 0.0f;
    float _minDistance = AudioMixer::kMinDistance;
    float _maxDistance = AudioMixer::kMaxDistance;
    bool _mute = false;
    bool _ignoreListenerPause = false;

    std::shared_ptr<const AudioClip> _clip;
    std::string _resolvedName;  // the name _clip was looked up for
    bool _resolved = false;
    VoiceId _voice;
    std::vector<OneShot> _oneShots;
    float _startTime = 0.0f;
    bool _enabledOnce = false;
};

}  // namespace engine
