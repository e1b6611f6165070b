#pragma once
// The per-object side of an animator: parameter values, the current state of
// each layer and its time, and the events fired since the owner last asked.
// Runs on the main thread; the owner calls Update once per frame after the
// game's update (see README.md for the frame rule).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.hpp"

namespace engine {

/// An event a state's clip reached; the owner calls the method by name.
struct AnimationEvent {
    std::string functionName;
    AnimationEventArgument argument;
    std::string stateName;
    int layer = 0;
    float time = 0.0f;  ///< Clip seconds of the event.
};

/// The state being faded out after a transition with a duration. Logic has
/// already moved on; this only tells a pose-blending owner what to mix.
struct AnimatorFade {
    const AnimatorState* from = nullptr;  ///< Points into the controller; valid while the runtime lives.
    float fromClipTime = 0.0f;            ///< Seconds within the source clip.
    float weight = 0.0f;                  ///< Weight of the current state: 0 at the start, 1 when done.
};

class AnimatorRuntime {
public:
    /// A null controller gives an inert animator (one warning).
    explicit AnimatorRuntime(std::shared_ptr<const AnimatorController> controller);

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Parameters. An unknown name, or one of another type, logs one warning
    // per controller and name and has no effect; getters then return 0/false.
    void SetFloat(std::string_view name, float value);
    /// Moves toward value as a critically damped spring that settles in about
    /// dampTime seconds; call once per frame with that frame's deltaTime.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    /// Also reads a trigger (true while set and not yet consumed).
    bool GetBool(std::string_view name) const;
    /// Stays set until a firing transition uses it or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    void SetFloat(int id, float value);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetTrigger(int id);
    void ResetTrigger(int id);

    /// Switches now: queries read the new state at once; its time advances
    /// from the next Update. Restarts the state when it is already current.
    /// An unknown state logs a warning and changes nothing.
    void Play(std::string_view stateName, float normalizedTime = 0.0f, int layer = 0);
    void Play(int stateHash, float normalizedTime = 0.0f, int layer = 0);
    /// Logically the same switch as Play; a duration > 0 (seconds) only runs a
    /// visual fade, during which IsInTransition() is true.
    void CrossFade(std::string_view stateName, float durationSeconds, float normalizedTime = 0.0f, int layer = 0);

    /// Global multiplier on every state's time; negative plays backward.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// A disabled animator keeps its state and time and fires nothing.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    /// Advances every layer by deltaTime seconds, then evaluates at most one
    /// transition per layer and queues the events crossed.
    void Update(float deltaTime);

    // Queries; layer 0 unless told. Empty/0/false for a missing layer or state.
    int LayerCount() const { return static_cast<int>(_layers.size()); }
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsName(std::string_view stateName, int layer = 0) const;
    /// Seconds one pass of the current state takes at the present speeds
    /// (infinity when they are 0; 0 for a state with no clip).
    float CurrentStateLength(int layer = 0) const;
    /// Clip time / clip length. Loops count up past 1 (2.5 = middle of the
    /// third pass); a non-loop state stops at 1; a 0-length state reads 1.
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    /// Points into the controller; valid while this runtime lives.
    const AnimatorState* CurrentState(int layer = 0) const;
    /// Seconds within the current clip (wrapped for loops): what to sample.
    float CurrentClipTime(int layer = 0) const;
    std::optional<AnimatorFade> Fade(int layer = 0) const;

    /// Events fired since the last call, oldest first; clears the queue.
    std::vector<AnimationEvent> TakeEvents();

    const std::shared_ptr<const AnimatorController>& Controller() const { return _controller; }

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        float velocity = 0.0f;  // damping state of SetFloat with a damp time
    };

    struct LayerState {
        int state = -1;
        double time = 0.0;   // clip seconds; keeps counting past the clip length on loops
        bool fresh = true;   // the next advance includes the start point (events at exactly it fire)
        // Last advance, for exit times of loops, which fire when crossed.
        double windowFrom = 0.0;
        double windowTo = 0.0;
        bool windowFresh = false;
        // Visual fade out of the previous state.
        int fadeFrom = -1;
        double fadeFromTime = 0.0;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };

    // A parameter as the caller named it: by text, or by hash when name is empty.
    struct ParameterRef {
        int index = -1;
        std::string_view name;
        int hash = 0;
    };
    ParameterRef Ref(std::string_view name) const;
    ParameterRef Ref(int hash) const;
    /// Null (after one warning) when missing or of another type.
    const ParameterValue* Slot(const ParameterRef& ref, AnimatorParameterType type, bool triggerAsBool) const;
    ParameterValue* Slot(const ParameterRef& ref, AnimatorParameterType type, bool triggerAsBool);

    void SetFloatAt(const ParameterRef& ref, float value);
    void DampFloatAt(const ParameterRef& ref, float value, float dampTime, float deltaTime);
    float GetFloatAt(const ParameterRef& ref) const;
    void SetIntegerAt(const ParameterRef& ref, int value);
    int GetIntegerAt(const ParameterRef& ref) const;
    void SetBoolAt(const ParameterRef& ref, bool value);
    bool GetBoolAt(const ParameterRef& ref) const;
    void SetTriggerAt(const ParameterRef& ref, bool value);

    void PlayIndex(int layer, int state, float normalizedTime, float fadeSeconds);
    const AnimatorLayer* LayerDef(int layer) const;
    const LayerState* Layer(int layer) const;
    const AnimatorState* StateDef(int layer, int state) const;

    void Advance(int layerIndex, double scaledDelta);
    void QueueEvents(int layerIndex, const AnimatorState& state, double from, double to, bool includeStart);
    void Queue(int layerIndex, const AnimatorState& state, const StateEvent& event);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const LayerState& layer, const AnimatorState& state, float exitTime) const;
    void EvaluateTransitions(int layerIndex);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<ParameterValue> _values;
    std::vector<LayerState> _layers;
    std::vector<AnimationEvent> _events;
    float _speed = 1.0f;
    bool _enabled = true;
    bool _warnedEventOverflow = false;
};

}  // namespace engine
