/*
 * Mixes playing clips into output samples and keeps the state of each voice. Start cleans the
 * parameters and fills a reusable slot, Find turns an id into a live slot, and Release frees the
 * slot and changes its generation so that old ids stop matching. Update moves a voice's time and
 * ends it, while Mix moves a separate cursor and only flags voices that ran out. One non-recursive
 * mutex guards voices, listener state and play records; Find, Release and MixVoice take no lock
 * and rely on the caller holding it.
 */
#include "engine/audio/audio_mixer.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/log.hpp"

namespace engine {
namespace {

// The finite test comes first because NaN passes through std::clamp unchanged. Infinity also gives
// 0, not 1.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Non-finite input falls back to normal speed. Zero is allowed and holds a voice where it is.
float ClampPitch(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 3.0f) : 1.0f; }
bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float ClampDistance(float v, float fallback) { return std::isfinite(v) ? std::max(v, 0.0f) : fallback; }

}  // namespace

AudioMixer::AudioMixer(std::shared_ptr<IAudioBackend> backend, AudioFormat format) : _backend(std::move(backend)) {
    if (!_backend) return;
    // The callback captures this and may run as soon as the device starts. That works because all
    // members are initialised before the constructor body.
    const bool opened = _backend->Open(format, [this, format](float* out, int frames) {
        Mix(out, frames, format.channels, format.sampleRate);
    });
    // The mixer stays usable: voices still start, advance and end through Update, only unheard.
    if (!opened) LogWarning("audio: output did not open; sound is muted");
}

AudioMixer::~AudioMixer() {
    // Not under the mutex: the device thread may be waiting for it inside Mix.
    if (_backend) _backend->Close();
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params) {
    return Start(std::move(clip), params, false);
}

VoiceId AudioMixer::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale, const VoiceParams& source) {
    VoiceParams params = source;
    // The scale has no upper limit here, so it can lift a quiet source: 0.5 * 1.5 = 0.75. Start
    // clamps the product to 1.
    params.volume = Clamp01(source.volume) * (std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f);
    params.loop = false;
    return Start(std::move(clip), params, true);
}

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, VoiceParams params, bool oneShot) {
    if (!clip) {
        LogError("audio: play without a clip");
        return {};
    }
    // Guarantees a clip length above zero, which the fmod calls here, in SetTime and in Update
    // need, and a channel layout that MixVoice can read.
    if (clip->FrameCount() == 0 || clip->sampleRate <= 0 || (clip->channels != 1 && clip->channels != 2)) {
        LogError("audio: clip '{}' cannot be played ({} channels, {} Hz, {} frames)", clip->name, clip->channels,
                 clip->sampleRate, clip->FrameCount());
        return {};
    }
    params.volume = Clamp01(params.volume);
    params.pitch = ClampPitch(params.pitch);
    params.spatialBlend = Clamp01(params.spatialBlend);
    params.minDistance = ClampDistance(params.minDistance, kMinDistance);
    params.maxDistance = ClampDistance(params.maxDistance, kMaxDistance);
    if (!IsFinite(params.position)) {
        LogWarning("audio: clip '{}' played at a non-finite position; using the origin", clip->name);
        params.position = glm::vec3(0.0f);
    }
    const float length = clip->Length();
    float start = std::isfinite(params.startTime) ? std::max(params.startTime, 0.0f) : 0.0f;
    // For a 1 s clip, a start of 2.5 becomes 0.5 when looping and 1.0 otherwise; the latter voice
    // ends at the next Update that advances it.
    start = params.loop ? std::fmod(start, length) : std::min(start, length);
    params.startTime = start;

    // Taken after clamping, so it holds the values in use, and before the clip is moved away,
    // since its name is needed. A refused call returns before the record is stored.
    PlayRecord record{clip->name, params.volume, oneShot, params.loop, params.position};
    VoiceId id;
    {
        std::lock_guard lock(_mutex);
        if (_liveVoices >= kMaxVoices) {
            LogWarning("audio: {} voices already playing; '{}' dropped", kMaxVoices, clip->name);
            return {};
        }
        std::uint32_t slot;
        // Reusing slots keeps _voices from growing past kMaxVoices. The generation set by Release
        // is kept, so the new id differs from the slot's earlier ones.
        if (!_freeSlots.empty()) {
            slot = _freeSlots.back();
            _freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(_voices.size());
            // Generation 0 means no voice, so a new slot starts at 1.
            _voices.emplace_back().generation = 1;
        }
        Voice& v = _voices[slot];
        // Seconds to clip frames: 0.5 s at 44100 Hz is frame 22050. Must come before the move
        // below, which empties clip.
        v.cursor = static_cast<double>(start) * clip->sampleRate;
        v.clip = std::move(clip);
        v.params = params;
        v.time = start;
        v.active = true;
        v.paused = false;
        v.drained = false;
        ++_liveVoices;
        // Dropping the older half at once, 2048 of 4096, avoids shifting the whole list on every
        // later play.
        if (_played.size() >= static_cast<size_t>(kMaxPlayRecords)) {
            _played.erase(_played.begin(), _played.begin() + kMaxPlayRecords / 2);
        }
        _played.push_back(record);
        id = VoiceId{slot, v.generation};
    }
    // Called after the lock is released, since a backend that calls back into the mixer would
    // otherwise deadlock.
    if (_backend) _backend->OnPlay(record);
    return id;
}

// The pointer is valid only while the mutex is held, because Start may grow _voices and move its
// elements.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    if (id.IsNone() || id.slot >= _voices.size()) return nullptr;
    Voice& v = _voices[id.slot];
    return v.active && v.generation == id.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const { return const_cast<AudioMixer*>(this)->Find(id); }

// The voice must be an active element of _voices: its slot is worked out from its address, and a
// second release would list the slot as free twice. Nothing is erased, so callers may release
// while looping over _voices.
void AudioMixer::Release(Voice& voice) {
    voice.clip.reset();
    voice.active = false;
    // Skips 0 on wrap-around, as that value is reserved for no voice.
    if (++voice.generation == 0) voice.generation = 1;
    _freeSlots.push_back(static_cast<std::uint32_t>(&voice - _voices.data()));
    --_liveVoices;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) Release(*v);
}

void AudioMixer::StopAll() {
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        if (v.active) Release(v);
    }
}

void AudioMixer::Pause(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->paused = true;
}

void AudioMixer::Resume(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->paused = false;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v && !v->paused;
}

bool AudioMixer::Exists(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    return Find(voice) != nullptr;
}

void AudioMixer::SetTime(VoiceId voice, float seconds) {
    std::lock_guard lock(_mutex);
    Voice* v = Find(voice);
    if (!v) return;
    const double length = v->clip->Length();
    double t = std::isfinite(seconds) ? std::max(static_cast<double>(seconds), 0.0) : 0.0;
    t = v->params.loop ? std::fmod(t, length) : std::min(t, length);
    // Moves both clocks together so that the reported and the heard position agree. Clearing
    // drained lets a voice sound again if Mix had finished it but Update had not yet ended it.
    v->time = t;
    v->cursor = t * v->clip->sampleRate;
    v->drained = false;
}

float AudioMixer::Time(VoiceId voice) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->time) : 0.0f;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->params.volume = Clamp01(volume);
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->params.pitch = ClampPitch(pitch);
}

void AudioMixer::SetPosition(VoiceId voice, glm::vec3 position) {
    if (!IsFinite(position)) {
        LogWarning("audio: non-finite voice position ignored");
        return;
    }
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) v->params.position = position;
}

void AudioMixer::SetSpatial(VoiceId voice, float spatialBlend, float minDistance, float maxDistance) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(voice)) {
        v->params.spatialBlend = Clamp01(spatialBlend);
        // A non-finite distance restores the default, not the voice's previous value; a negative
        // one becomes 0.
        v->params.minDistance = ClampDistance(minDistance, kMinDistance);
        v->params.maxDistance = ClampDistance(maxDistance, kMaxDistance);
    }
}

int AudioMixer::VoiceCount() const {
    std::lock_guard lock(_mutex);
    return _liveVoices;
}

void AudioMixer::Update(float unscaledDelta) {
    // Negative or non-finite deltas count as 0, so time does not run backwards.
    const double dt = std::isfinite(unscaledDelta) ? std::max(unscaledDelta, 0.0f) : 0.0f;
    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        // Skips voices on the same pause conditions as Mix, so both clocks stop together.
        if (!v.active || v.paused || (_paused && !v.params.ignorePause)) continue;
        v.time += dt * v.params.pitch;
        const double length = v.clip->Length();
        if (v.time < length) continue;
        if (v.params.loop) {
            // Keeps the overshoot: a 1 s loop that reaches 2.25 s continues at 0.25 s, even when
            // one step spans several rounds.
            v.time = std::fmod(v.time, length);
        } else {
            Release(v);
        }
    }
}

void AudioMixer::SetListenerVolume(float volume) {
    std::lock_guard lock(_mutex);
    _listenerVolume = Clamp01(volume);
}

float AudioMixer::ListenerVolume() const {
    std::lock_guard lock(_mutex);
    return _listenerVolume;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(_mutex);
    // Leaves each voice's own paused flag alone, so voices paused one by one stay paused when this
    // is lifted.
    _paused = paused;
}

bool AudioMixer::Paused() const {
    std::lock_guard lock(_mutex);
    return _paused;
}

void AudioMixer::SetListenerPose(glm::vec3 position, glm::vec3 forward) {
    if (!IsFinite(position) || !IsFinite(forward)) {
        LogWarning("audio: non-finite listener pose ignored");
        return;
    }
    // Left-handed: facing +Z, +X is on the right.
    glm::vec3 right = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward);
    // The division below makes forward's length irrelevant: (0, 0, 2) gives a right of (2, 0, 0),
    // stored as (1, 0, 0).
    const float length = glm::length(right);
    // Looking straight up or down leaves no horizontal right; keep the last one.
    std::lock_guard lock(_mutex);
    _listenerPosition = position;
    if (length > 1e-6f) _listenerRight = right / length;
}

void AudioMixer::Mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    // Silence is written first, so a paused or idle mixer still hands the device a defined buffer.
    std::fill(out, out + count, 0.0f);
    if (sampleRate <= 0) return;

    std::lock_guard lock(_mutex);
    for (Voice& v : _voices) {
        if (!v.active || v.paused || v.drained || (_paused && !v.params.ignorePause)) continue;
        MixVoice(v, out, frames, channels, sampleRate);
    }
    // Clamped after summing, so voices can cancel each other: 0.8 + 0.8 - 0.7 gives 0.9, with no
    // clipping on the way.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Const for the mixer but not for the voice, whose cursor and drained flag it updates. Adds to
// out, so the caller must clear the buffer first.
void AudioMixer::MixVoice(Voice& voice, float* out, int frames, int channels, int sampleRate) const {
    const AudioClip& clip = *voice.clip;
    const VoiceParams& p = voice.params;
    const int frameCount = clip.FrameCount();
    const float* s = clip.samples.data();
    const bool stereo = clip.channels == 2;

    // Flat part keeps the clip's own channels; the spatial part pans a mono
    // downmix with equal power and fades it with distance.
    const float volume = p.volume * _listenerVolume;
    const float flat = (1.0f - p.spatialBlend) * volume;
    float spatialLeft = 0.0f;
    float spatialRight = 0.0f;
    if (p.spatialBlend > 0.0f) {
        const glm::vec3 toSource = p.position - _listenerPosition;
        const float distance = glm::length(toSource);
        // With distances 1 and 5, a source at 2 gets (5 - 2) / (5 - 1) = 0.75. When the maximum
        // does not exceed the minimum, one of the first two tests always matches, so the division
        // by zero is not reached.
        const float fade = distance <= p.minDistance   ? 1.0f
                           : distance >= p.maxDistance ? 0.0f
                                                       : (p.maxDistance - distance) / (p.maxDistance - p.minDistance);
        // A source at the listener's own position has no direction, so it is centred instead of
        // dividing by zero.
        const float pan = distance > 1e-4f ? std::clamp(glm::dot(toSource / distance, _listenerRight), -1.0f, 1.0f) : 0.0f;
        // Maps pan -1..1 to 0..pi/2. The centre gives about 0.707 per side and full right gives 0
        // and 1; the squares add up to 1 throughout.
        const float angle = (pan + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        const float gain = p.spatialBlend * volume * fade;
        spatialLeft = gain * std::cos(angle);
        spatialRight = gain * std::sin(angle);
    }

    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz device advances by 0.5 at pitch
    // 1.
    const double step = static_cast<double>(clip.sampleRate) / sampleRate * p.pitch;
    double cursor = voice.cursor;
    for (int i = 0; i < frames; ++i) {
        if (cursor >= frameCount) {
            if (!p.loop) {
                // Only flagged, because Release may free the clip and grow _freeSlots, which does
                // not belong on the device thread.
                voice.drained = true;
                break;
            }
            // A remainder, not one subtraction, because a step can be longer than a very short
            // clip.
            cursor = std::fmod(cursor, static_cast<double>(frameCount));
        }
        const int i0 = static_cast<int>(cursor);
        const float t = static_cast<float>(cursor - i0);
        int i1 = i0 + 1;
        // After the last frame a loop blends into its first frame to hide the seam; other voices
        // hold the last frame.
        if (i1 >= frameCount) i1 = p.loop ? 0 : i0;
        float left;
        float right;
        if (stereo) {
            left = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
            right = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
        } else {
            left = right = s[i0] + (s[i1] - s[i0]) * t;
        }
        const float mono = 0.5f * (left + right);
        const float outLeft = flat * left + spatialLeft * mono;
        const float outRight = flat * right + spatialRight * mono;
        if (channels == 1) {
            out[i] += 0.5f * (outLeft + outRight);
        } else {
            float* frame = out + static_cast<size_t>(i) * static_cast<size_t>(channels);
            // Output channels beyond the first two get nothing from voices and stay silent.
            frame[0] += outLeft;
            frame[1] += outRight;
        }
        cursor += step;
    }
    // Keeps the fractional position, so the next block continues exactly where this one ended.
    voice.cursor = cursor;
}

std::vector<PlayRecord> AudioMixer::Played() const {
    std::lock_guard lock(_mutex);
    // Returns a copy made under the lock, so the caller can read it while new plays are recorded.
    return _played;
}

void AudioMixer::ClearPlayed() {
    std::lock_guard lock(_mutex);
    _played.clear();
}

}  // namespace engine
