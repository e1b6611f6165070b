/*
 * Moves a play position through one clip and writes the sampled pose to the object's transform.
 * Awake registers the component with the animation system, and the first OnEnable may start
 * playback. Play sets the starting time, and Advance then steps, wraps or stops it on each pass.
 * Both obtain the clip through Clip(), which caches the lookup by name.
 */
#include "engine/anim/transform_animation_component.hpp"

#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

// The fields are bound to the members themselves, so a clip name written this way bypasses
// SetClip. Clip() notices it by comparing _resolvedName.
void TransformAnimation::Describe(TypeBuilder<TransformAnimation>& t) {
    t.Field("clip", &TransformAnimation::_clipName);
    t.Field("loop", &TransformAnimation::_loop);
    t.Field("speed", &TransformAnimation::_speed);
    t.Field("playAutomatically", &TransformAnimation::_playAutomatically);
}

// Only forgets the old clip; the lookup waits until Clip() is next called.
void TransformAnimation::SetClip(std::string name) {
    _clipName = std::move(name);
    _resolved = false;
    _clip.reset();
}

// Marked as resolved under its own name, so Clip() returns this object without asking the
// animation system.
void TransformAnimation::SetClip(std::shared_ptr<const TransformClip> clip) {
    _clipName = clip ? clip->Name() : std::string();
    _resolvedName = _clipName;
    _resolved = true;
    _clip = std::move(clip);
}

std::shared_ptr<const TransformClip> TransformAnimation::Clip() {
    if (_resolved && _resolvedName == _clipName) return _clip;
    // Set before the result is known, so a failed lookup is cached too and is not repeated until
    // the name changes or SetClip is called.
    _resolved = true;
    _resolvedName = _clipName;
    _clip = _clipName.empty() ? nullptr : EnsureAnimationSystem(GetWorld()).Clip(_clipName);
    return _clip;
}

void TransformAnimation::Play() {
    const auto clip = Clip();
    if (!clip) {
        LogWarning("TransformAnimation on '{}': no clip '{}' (content/animations/{}.json)", GetGameObject().Name(),
                   _clipName, _clipName);
        _playing = false;
        return;
    }
    _time = _speed < 0.0f ? clip->Length() : 0.0f;
    _playing = true;
    _fresh = true;
}

void TransformAnimation::Play(std::string clipName) {
    SetClip(std::move(clipName));
    Play();
}

void TransformAnimation::Stop() {
    _playing = false;
    _fresh = false;
    _time = 0.0f;
}

void TransformAnimation::SetTime(float seconds) { _time = std::isfinite(seconds) ? seconds : 0.0f; }

void TransformAnimation::SetSpeed(float speed) { _speed = std::isfinite(speed) ? speed : 1.0f; }

void TransformAnimation::Advance(float deltaTime) {
    if (!_playing) return;
    const auto clip = Clip();
    if (!clip) {
        _playing = false;
        return;
    }
    const float length = clip->Length();
    const bool loop = _loop || clip->Wrap() == ClipWrap::Loop;
    // The pass after Play skips the time step, so the starting pose is shown even when deltaTime
    // is large.
    if (_fresh) {
        _fresh = false;
    } else {
        _time += deltaTime * _speed;
    }
    if (loop) {
        if (length > 0.0f) {
            _time = std::fmod(_time, length);
            // Playing backward over a clip of length 2, a time of -0.1 becomes 1.9.
            if (_time < 0.0f) _time += length;
        } else {
            _time = 0.0f;
        }
    } else if (_speed >= 0.0f && _time >= length) {
        _time = length;
        // Playback ends here, but the sample below still runs, so the exact end pose is applied in
        // this last pass.
        _playing = false;
    } else if (_speed < 0.0f && _time <= 0.0f) {
        _time = 0.0f;
        _playing = false;
    }
    ApplyTransformSample(clip->Sample(_time), GetTransform());
}

void TransformAnimation::Awake() { EnsureAnimationSystem(GetWorld()).Add(*this); }

void TransformAnimation::OnEnable() {
    // Disabling and enabling the object again must not restart the clip.
    if (_enabledOnce) return;
    _enabledOnce = true;
    if (_playAutomatically && !_clipName.empty()) Play();
}

}  // namespace engine
