#pragma once
// A single transform clip played on its object without a state machine: a
// fan that spins, a gate that opens once. Advanced by the AnimationSystem in
// the same pass as the animators.
#include <memory>
#include <string>

#include "engine/anim/transform_animation.hpp"
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

class TransformAnimation : public Component {
public:
    static void Describe(TypeBuilder<TransformAnimation>& t);

    /// content/animations/<name>.json.
    const std::string& ClipName() const { return _clipName; }
    void SetClip(std::string name);
    /// A clip built in code (its Name() becomes the clip name).
    void SetClip(std::shared_ptr<const TransformClip> clip);
    /// Null when the clip does not exist.
    std::shared_ptr<const TransformClip> Clip();

    /// From the start (the end when speed is negative). The first pass after
    /// Play poses the start without advancing, like an animator's new state.
    void Play();
    void Play(std::string clipName);
    /// Stops and rewinds; the pose stays where it was.
    void Stop();
    bool IsPlaying() const { return _playing; }

    /// Seconds into the clip.
    float Time() const { return _time; }
    void SetTime(float seconds);
    /// A looping clip (this flag, or a clip whose wrap is loop) plays until
    /// stopped; otherwise it holds the last pose and stops at the end.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    /// Plays when the component is enabled for the first time.
    bool PlayAutomatically() const { return _playAutomatically; }
    void SetPlayAutomatically(bool play) { _playAutomatically = play; }

    /// Advances by deltaTime seconds and poses the local transform; the
    /// animation system calls it after Update.
    void Advance(float deltaTime);

    void Awake() override;
    void OnEnable() override;

private:
    std::string _clipName;
    bool _loop = false;
    float _speed = 1.0f;
    bool _playAutomatically = true;

    std::shared_ptr<const TransformClip> _clip;
    std::string _resolvedName;  // the name _clip was looked up for
    bool _resolved = false;
    bool _playing = false;
    bool _fresh = false;  // played since the last pass: pose the start without advancing
    bool _enabledOnce = false;
    float _time = 0.0f;
};

}  // namespace engine
