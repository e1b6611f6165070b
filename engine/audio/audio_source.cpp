/*
 * Turns a component's settings into voices of the world's mixer. Play keeps one main voice and
 * PlayOneShot adds extra ones to a list; the source holds only their ids, and the mixer decides
 * when a voice has ended. Setters store the value first and then push it to the live voices, while
 * a new voice takes its values from Params. FollowObject drops ended one-shots and moves the rest.
 * Starting a sound creates the audio system if needed, whereas stopping and adjusting go through
 * Mixer() and cope with its absence.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {
// Needed before std::clamp and std::max, which let NaN through because every comparison with it is
// false.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    // These names are the keys used in scene text. They are bound to the members themselves, so a
    // name written this way bypasses SetClip; Clip() compares names to notice it.
    t.Field("clip", &AudioSource::_clipName);
    t.Field("volume", &AudioSource::_volume);
    t.Field("pitch", &AudioSource::_pitch);
    t.Field("loop", &AudioSource::_loop);
    t.Field("playOnAwake", &AudioSource::_playOnAwake);
    t.Field("spatialBlend", &AudioSource::_spatialBlend);
    t.Field("minDistance", &AudioSource::_minDistance);
    t.Field("maxDistance", &AudioSource::_maxDistance);
    t.Field("mute", &AudioSource::_mute);
    t.Field("ignoreListenerPause", &AudioSource::_ignoreListenerPause);
}

// ---- clip ----

void AudioSource::SetClip(std::string name) {
    // The lookup waits until Clip() is called. Clearing _resolved forces a new one even for an
    // unchanged name, which gives a clip that was missing earlier another chance.
    _clipName = std::move(name);
    _resolved = false;
    _clip.reset();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _clipName = clip ? clip->name : std::string();
    _resolvedName = _clipName;
    _resolved = true;
    _clip = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioSource::Clip() {
    // A null result is cached too, so a missing clip is not looked up again until the name changes
    // or SetClip is called.
    if (_resolved && _resolvedName == _clipName) return _clip;
    _resolved = true;
    _resolvedName = _clipName;
    _clip = _clipName.empty() ? nullptr : EnsureAudioSystem(GetWorld()).Clip(_clipName);
    return _clip;
}

// ---- settings ----

AudioMixer* AudioSource::Mixer() const {
    AudioSystem* system = GetWorld().GetSystem<AudioSystem>();
    return system ? &system->Mixer() : nullptr;
}

VoiceParams AudioSource::Params() const {
    // The start time is left at its default because only Play uses _startTime; one-shots begin at
    // the start of their clip.
    VoiceParams p;
    p.volume = HeardVolume();
    p.pitch = _pitch;
    p.loop = _loop;
    p.spatialBlend = _spatialBlend;
    p.position = GetTransform().Position();
    p.minDistance = _minDistance;
    p.maxDistance = _maxDistance;
    p.ignorePause = _ignoreListenerPause;
    return p;
}

void AudioSource::PushVolume() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->SetVolume(_voice, HeardVolume());
    // Each one-shot keeps its own scale: with volume 0.5 and scale 0.5 it is heard at 0.25. Muting
    // makes both factors' product 0 without losing the scale.
    for (const OneShot& s : _oneShots) mixer->SetVolume(s.voice, HeardVolume() * s.volumeScale);
}

void AudioSource::PushSpatial() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->SetSpatial(_voice, _spatialBlend, _minDistance, _maxDistance);
    for (const OneShot& s : _oneShots) mixer->SetSpatial(s.voice, _spatialBlend, _minDistance, _maxDistance);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(Finite(volume, 1.0f), 0.0f, 1.0f);
    PushVolume();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    PushVolume();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = Finite(pitch, 1.0f);
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->SetPitch(_voice, _pitch);
    for (const OneShot& s : _oneShots) mixer->SetPitch(s.voice, _pitch);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(Finite(blend, 0.0f), 0.0f, 1.0f);
    PushSpatial();
}

void AudioSource::SetMinDistance(float metres) {
    _minDistance = std::max(Finite(metres, AudioMixer::kMinDistance), 0.0f);
    PushSpatial();
}

void AudioSource::SetMaxDistance(float metres) {
    _maxDistance = std::max(Finite(metres, AudioMixer::kMaxDistance), 0.0f);
    PushSpatial();
}

float AudioSource::Time() const {
    const AudioMixer* mixer = Mixer();
    // Asks Exists and not IsPlaying, so a paused voice still reports its place.
    if (mixer && mixer->Exists(_voice)) return mixer->Time(_voice);
    return _startTime;
}

void AudioSource::SetTime(float seconds) {
    const float t = std::max(Finite(seconds, 0.0f), 0.0f);
    AudioMixer* mixer = Mixer();
    if (mixer && mixer->Exists(_voice)) {
        mixer->SetTime(_voice, t);
    } else {
        _startTime = t;
    }
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* mixer = Mixer();
    if (!mixer) return false;
    if (mixer->IsPlaying(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(),
                       [mixer](const OneShot& s) { return mixer->IsPlaying(s.voice); });
}

// ---- playing ----

bool AudioSource::CanPlay(const char* what) {
    // OnDisable has already stopped the voices by the time a source is disabled; a voice started
    // after that would sound on with nothing to end it.
    if (IsActiveAndEnabled()) return true;
    LogWarning("AudioSource on '{}': {} refused while the source is disabled or its object inactive",
               GetGameObject().Name(), what);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    const auto clip = Clip();
    if (!clip) {
        // Only the empty name is reported here, since the system logs a named clip it cannot find.
        if (_clipName.empty()) LogWarning("AudioSource on '{}': Play without a clip", GetGameObject().Name());
        return;
    }
    AudioMixer& mixer = EnsureAudioSystem(GetWorld()).Mixer();
    // Ends the old main voice so that a restart does not overlap it. One-shots play on.
    mixer.Stop(_voice);
    VoiceParams p = Params();
    p.startTime = _startTime;
    _voice = mixer.Play(clip, p);
    // The start time is used once: after SetTime(0.5) the first Play begins at 0.5 and the
    // following one at 0.
    _startTime = 0.0f;
}

void AudioSource::Stop() {
    // Rewinds and forgets the ids even when the mixer is already gone, as can happen during
    // teardown.
    _startTime = 0.0f;
    AudioMixer* mixer = Mixer();
    if (mixer) {
        mixer->Stop(_voice);
        for (const OneShot& s : _oneShots) mixer->Stop(s.voice);
    }
    _voice = {};
    _oneShots.clear();
}

void AudioSource::Pause() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->Pause(_voice);
    for (const OneShot& s : _oneShots) mixer->Pause(s.voice);
}

void AudioSource::UnPause() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->Resume(_voice);
    for (const OneShot& s : _oneShots) mixer->Resume(s.voice);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    PlayOneShot(EnsureAudioSystem(GetWorld()).Clip(clipName), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) return;  // a named clip that is missing was logged by the system
    const float scale = std::max(Finite(volumeScale, 1.0f), 0.0f);
    AudioMixer& mixer = EnsureAudioSystem(GetWorld()).Mixer();
    const VoiceId voice = mixer.PlayOneShot(std::move(clip), scale, Params());
    // The scale is kept beside the id because later volume changes have to multiply by it again.
    if (voice) _oneShots.push_back({voice, scale});
}

VoiceId AudioSource::PlayClipAtPoint(World& world, std::string_view clipName, glm::vec3 position, float volume) {
    return PlayClipAtPoint(world, EnsureAudioSystem(world).Clip(clipName), position, volume);
}

VoiceId AudioSource::PlayClipAtPoint(World& world, std::shared_ptr<const AudioClip> clip, glm::vec3 position,
                                     float volume) {
    if (!clip) return {};
    VoiceParams p;
    p.volume = volume;
    p.spatialBlend = 1.0f;
    p.position = position;
    return EnsureAudioSystem(world).Mixer().Play(std::move(clip), p);
}

void AudioSource::FollowObject(AudioMixer& mixer) {
    // Pruning comes first so the list does not grow with each one-shot, and so a silent source can
    // return before reading its transform.
    std::erase_if(_oneShots, [&mixer](const OneShot& s) { return !mixer.Exists(s.voice); });
    if (!mixer.Exists(_voice) && _oneShots.empty()) return;
    const glm::vec3 position = GetTransform().Position();
    mixer.SetPosition(_voice, position);
    for (const OneShot& s : _oneShots) mixer.SetPosition(s.voice, position);
}

// ---- lifecycle ----

void AudioSource::Awake() { EnsureAudioSystem(GetWorld()).Add(*this); }

void AudioSource::OnEnable() {
    // Set on the first enable even if nothing plays, so turning on playOnAwake or naming a clip
    // later does not start the source at a re-enable.
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (_playOnAwake && !_clipName.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
