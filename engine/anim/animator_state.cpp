/*
 * Runs one object's copy of a shared, read-only animator controller: parameter values and layer
 * states live here, while definitions are looked up in the controller by index. Setters resolve a
 * name or hash to a value slot, and transition conditions later read those slots. Update takes
 * each layer that has a state, moves its clip time, queues the events crossed, then lets one
 * transition fire. Play, CrossFade and transitions all switch state through PlayIndex, which also
 * records the fade source. Events pile up in one queue until the owner takes them.
 */
#include "engine/anim/animator_state.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/base/smooth_damp.hpp"
#include "engine/base/statics.hpp"

namespace engine {

namespace {

// A queue nobody takes from would grow for ever.
constexpr std::size_t kMaxQueuedEvents = 1024;
// A tiny loop under a long frame would otherwise queue millions of events.
constexpr long long kMaxLoopPassesPerUpdate = 64;

// CurrentStateName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoName;

// Many objects share one controller and run the same game code, so a wrong
// name is reported once per controller, not once per object or frame.
bool FirstTime(const std::shared_ptr<const AnimatorController>& controller, std::string_view kind,
               std::string_view name) {
    static ResettableStatic<std::unordered_set<std::string>> seen;
    // The newlines keep the three parts apart: controller "hero", kind "parameter" and name
    // "speed" give one key that no state warning for "speed" can match.
    std::string key = controller ? controller->Name() : std::string();
    key += '\n';
    key += kind;
    key += '\n';
    key += name;
    return seen->insert(std::move(key)).second;
}

// Critically damped spring toward target (the classic smooth-damp
// approximation), clamped so it never overshoots.
void DampToward(float& current, float& velocity, float target, float smoothTime, float deltaTime) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(deltaTime > 0.0f)) return;
    // Without a usable smoothing time the value jumps to the target, and the velocity is cleared
    // so that a later damped call starts from rest.
    if (!(smoothTime > 0.0f)) {
        current = target;
        velocity = 0.0f;
        return;
    }
    current = engine::SmoothDamp(current, target, velocity, smoothTime, deltaTime);
}

// Brings an ever-growing loop time back into one pass. fmod keeps the sign of its first argument,
// so backward play needs the extra length: with a 2 second clip, 5.0 gives 1.0 and -0.5 gives 1.5.
// Exactly one length gives 0.
double WrapClipTime(double time, double length) {
    if (length <= 0.0) return 0.0;
    double wrapped = std::fmod(time, length);
    if (wrapped < 0.0) wrapped += length;
    return wrapped;
}

double AdvanceClip(const AnimatorState& state, double time, double scaledDelta) {
    const double length = state.clipLength;
    if (length <= 0.0) return 0.0;
    const double next = time + scaledDelta * state.speed;
    return state.loop ? next : std::clamp(next, 0.0, length);
}

}  // namespace

// Builds _values and _layers in the same order as the controller's lists, so one index serves both
// sides. With no controller both stay empty, and the other methods rely on that or test the
// pointer.
AnimatorRuntime::AnimatorRuntime(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    if (!_controller) {
        LogWarning("Animator has no controller; it does nothing");
        return;
    }
    for (const auto& p : _controller->Parameters()) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        _values.push_back(v);
    }
    for (const auto& layer : _controller->Layers()) {
        LayerState state;
        // The layer keeps fresh at its default of true, so the first Update also fires events
        // placed exactly at time 0.
        state.state = layer.defaultState;
        _layers.push_back(state);
    }
}

// ---- parameters ----

AnimatorRuntime::ParameterRef AnimatorRuntime::Ref(std::string_view name) const {
    // The ref holds a view of the caller's text, so it must not be kept beyond the call that made
    // it.
    return {_controller ? _controller->FindParameter(name) : -1, name, 0};
}

AnimatorRuntime::ParameterRef AnimatorRuntime::Ref(int hash) const {
    return {_controller ? _controller->FindParameterByHash(hash) : -1, {}, hash};
}

// The one gate to _values: it checks that the parameter exists and has the wanted type, so callers
// need only test for null. The returned pointer goes straight into _values.
const AnimatorRuntime::ParameterValue* AnimatorRuntime::Slot(const ParameterRef& ref, AnimatorParameterType type,
                                                             bool triggerAsBool) const {
    if (!_controller) return nullptr;  // already reported at construction
    // A lambda, so the text is built only when a warning may be needed and a successful lookup
    // makes no string.
    auto shownName = [&ref] { return ref.name.empty() ? fmt::format("#{}", ref.hash) : std::string(ref.name); };
    if (ref.index < 0) {
        const std::string shown = shownName();
        if (FirstTime(_controller, "parameter", shown)) {
            LogWarning("Parameter '{}' does not exist. (animator controller '{}')", shown, _controller->Name());
        }
        return nullptr;
    }
    const AnimatorParameter& p = _controller->Parameters()[static_cast<std::size_t>(ref.index)];
    // Reading a trigger as a bool is allowed for GetBoolAt alone; SetBoolAt passes false, so
    // SetBool on a trigger warns and changes nothing.
    const bool fits = p.type == type || (triggerAsBool && type == AnimatorParameterType::Bool &&
                                         p.type == AnimatorParameterType::Trigger);
    if (!fits) {
        // Uses the same kind as the missing-parameter case. Only the first mismatch for a name is
        // logged, even if later calls ask for a different wrong type.
        if (FirstTime(_controller, "parameter", shownName())) {
            LogWarning("Parameter '{}' is a {} parameter, not a {}. (animator controller '{}')", p.name,
                       ToString(p.type), ToString(type), _controller->Name());
        }
        return nullptr;
    }
    return &_values[static_cast<std::size_t>(ref.index)];
}

AnimatorRuntime::ParameterValue* AnimatorRuntime::Slot(const ParameterRef& ref, AnimatorParameterType type,
                                                       bool triggerAsBool) {
    // Casting const away is legal here because this overload runs on a non-const object; as_const
    // picks the checking overload instead of calling itself again.
    return const_cast<ParameterValue*>(std::as_const(*this).Slot(ref, type, triggerAsBool));
}

void AnimatorRuntime::SetFloatAt(const ParameterRef& ref, float value) {
    if (auto* v = Slot(ref, AnimatorParameterType::Float, false)) {
        v->f = value;
        // Drops the speed left from earlier damping, or the next damped call would start with a
        // push from before this direct set.
        v->velocity = 0.0f;
    }
}

// Value and velocity both stay in the slot between calls, which is what makes the motion
// continuous from frame to frame.
void AnimatorRuntime::DampFloatAt(const ParameterRef& ref, float value, float dampTime, float deltaTime) {
    if (auto* v = Slot(ref, AnimatorParameterType::Float, false)) DampToward(v->f, v->velocity, value, dampTime, deltaTime);
}

float AnimatorRuntime::GetFloatAt(const ParameterRef& ref) const {
    const auto* v = Slot(ref, AnimatorParameterType::Float, false);
    return v ? v->f : 0.0f;
}

void AnimatorRuntime::SetIntegerAt(const ParameterRef& ref, int value) {
    if (auto* v = Slot(ref, AnimatorParameterType::Int, false)) v->i = value;
}

int AnimatorRuntime::GetIntegerAt(const ParameterRef& ref) const {
    const auto* v = Slot(ref, AnimatorParameterType::Int, false);
    return v ? v->i : 0;
}

void AnimatorRuntime::SetBoolAt(const ParameterRef& ref, bool value) {
    if (auto* v = Slot(ref, AnimatorParameterType::Bool, false)) v->b = value;
}

bool AnimatorRuntime::GetBoolAt(const ParameterRef& ref) const {
    const auto* v = Slot(ref, AnimatorParameterType::Bool, true);
    return v ? v->b : false;
}

// Serves both SetTrigger and ResetTrigger; a trigger is stored in the same b field as a bool, and
// EvaluateTransitions clears it on use.
void AnimatorRuntime::SetTriggerAt(const ParameterRef& ref, bool value) {
    if (auto* v = Slot(ref, AnimatorParameterType::Trigger, false)) v->b = value;
}

void AnimatorRuntime::SetFloat(std::string_view name, float value) { SetFloatAt(Ref(name), value); }
void AnimatorRuntime::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    DampFloatAt(Ref(name), value, dampTime, deltaTime);
}
float AnimatorRuntime::GetFloat(std::string_view name) const { return GetFloatAt(Ref(name)); }
void AnimatorRuntime::SetInteger(std::string_view name, int value) { SetIntegerAt(Ref(name), value); }
int AnimatorRuntime::GetInteger(std::string_view name) const { return GetIntegerAt(Ref(name)); }
void AnimatorRuntime::SetBool(std::string_view name, bool value) { SetBoolAt(Ref(name), value); }
bool AnimatorRuntime::GetBool(std::string_view name) const { return GetBoolAt(Ref(name)); }
void AnimatorRuntime::SetTrigger(std::string_view name) { SetTriggerAt(Ref(name), true); }
void AnimatorRuntime::ResetTrigger(std::string_view name) { SetTriggerAt(Ref(name), false); }
// Looks only at the index and skips Slot, so asking about a missing parameter logs nothing and a
// parameter of any type counts.
bool AnimatorRuntime::HasParameter(std::string_view name) const { return Ref(name).index >= 0; }

// In these overloads id is a name hash, not a position in the parameter list; Ref looks it up on
// each call.
void AnimatorRuntime::SetFloat(int id, float value) { SetFloatAt(Ref(id), value); }
void AnimatorRuntime::SetFloat(int id, float value, float dampTime, float deltaTime) {
    DampFloatAt(Ref(id), value, dampTime, deltaTime);
}
float AnimatorRuntime::GetFloat(int id) const { return GetFloatAt(Ref(id)); }
void AnimatorRuntime::SetInteger(int id, int value) { SetIntegerAt(Ref(id), value); }
int AnimatorRuntime::GetInteger(int id) const { return GetIntegerAt(Ref(id)); }
void AnimatorRuntime::SetBool(int id, bool value) { SetBoolAt(Ref(id), value); }
bool AnimatorRuntime::GetBool(int id) const { return GetBoolAt(Ref(id)); }
void AnimatorRuntime::SetTrigger(int id) { SetTriggerAt(Ref(id), true); }
void AnimatorRuntime::ResetTrigger(int id) { SetTriggerAt(Ref(id), false); }

// ---- playing ----

const AnimatorLayer* AnimatorRuntime::LayerDef(int layer) const {
    if (!_controller || layer < 0 || layer >= static_cast<int>(_layers.size())) return nullptr;
    return &_controller->Layers()[static_cast<std::size_t>(layer)];
}

const AnimatorRuntime::LayerState* AnimatorRuntime::Layer(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return nullptr;
    return &_layers[static_cast<std::size_t>(layer)];
}

// A state of -1 gives null, so queries on a layer without a current state need no check of their
// own.
const AnimatorState* AnimatorRuntime::StateDef(int layer, int state) const {
    const AnimatorLayer* def = LayerDef(layer);
    if (!def || state < 0 || state >= static_cast<int>(def->states.size())) return nullptr;
    return &def->states[static_cast<std::size_t>(state)];
}

// Makes the switch for Play, CrossFade and transitions. Layer and state must already be valid,
// since both are used unchecked. The old state and time have to be copied into the fade fields
// before they are overwritten below.
void AnimatorRuntime::PlayIndex(int layer, int state, float normalizedTime, float fadeSeconds) {
    LayerState& l = _layers[static_cast<std::size_t>(layer)];
    const AnimatorState& def = *StateDef(layer, state);
    // Only one fade source is kept: a switch in the middle of a fade replaces the older source
    // with the state that was current until now.
    if (fadeSeconds > 0.0f && l.state >= 0) {
        l.fadeFrom = l.state;
        l.fadeFromTime = l.time;
        l.fadeElapsed = 0.0f;
        l.fadeDuration = fadeSeconds;
    } else {
        // An immediate switch also ends a fade that was still running.
        l.fadeFrom = -1;
    }
    // NaN, infinite and negative starts become 0. On a 2 second clip a start of 1.25 gives 2.5
    // seconds for a loop, which is the second pass, but is held at 2.0 for a clip that does not
    // loop.
    const double start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    double time = start * def.clipLength;
    if (!def.loop) time = std::min(time, static_cast<double>(def.clipLength));
    l.state = state;
    l.time = time;
    l.fresh = true;
}

void AnimatorRuntime::Play(std::string_view stateName, float normalizedTime, int layer) {
    CrossFade(stateName, 0.0f, normalizedTime, layer);
}

void AnimatorRuntime::Play(int stateHash, float normalizedTime, int layer) {
    if (!_controller) return;
    const int state = _controller->FindStateByHash(layer, stateHash);
    if (state < 0) {
        // Here the key joins layer and hash with '#', while CrossFade joins layer and name with
        // ':', so the two forms are reported separately.
        if (FirstTime(_controller, "state", fmt::format("{}#{}", layer, stateHash))) {
            LogWarning("Animator state #{} does not exist in layer {}; Play ignored. (animator controller '{}')",
                       stateHash, layer, _controller->Name());
        }
        return;
    }
    PlayIndex(layer, state, normalizedTime, 0.0f);
}

void AnimatorRuntime::CrossFade(std::string_view stateName, float durationSeconds, float normalizedTime, int layer) {
    if (!_controller) return;
    const int state = _controller->FindState(layer, stateName);
    if (state < 0) {
        if (FirstTime(_controller, "state", fmt::format("{}:{}", layer, stateName))) {
            LogWarning("Animator state '{}' does not exist in layer {}; Play ignored. (animator controller '{}')",
                       stateName, layer, _controller->Name());
        }
        return;
    }
    // An infinite duration would leave the layer fading for ever, so anything not finite becomes
    // an immediate switch.
    PlayIndex(layer, state, normalizedTime, std::isfinite(durationSeconds) ? durationSeconds : 0.0f);
}

// ---- update ----

void AnimatorRuntime::Update(float deltaTime) {
    if (!_enabled || !_controller) return;
    // A negative frame time counts as 0 too; backward play comes from the speeds, not from
    // deltaTime.
    const double delta = deltaTime > 0.0f ? static_cast<double>(deltaTime) : 0.0;  // also drops NaN
    const double scaled = delta * _speed;
    for (int i = 0; i < static_cast<int>(_layers.size()); ++i) {
        if (_layers[static_cast<std::size_t>(i)].state < 0) continue;
        // Advance must come first, because it records the time window that the exit-time test
        // reads. A state entered by a transition therefore keeps its start time until the next
        // Update.
        Advance(i, scaled);
        EvaluateTransitions(i);
    }
}

void AnimatorRuntime::Advance(int layerIndex, double scaledDelta) {
    LayerState& l = _layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorState& state = *StateDef(layerIndex, l.state);
    const double from = l.time;
    const double to = AdvanceClip(state, from, scaledDelta);
    // Taken before the flag is cleared below; events and exit times both need to know whether this
    // was the first step after entering the state.
    const bool includeStart = l.fresh;
    l.time = to;
    l.fresh = false;
    l.windowFrom = from;
    l.windowTo = to;
    l.windowFresh = includeStart;
    // Events are queued for the current state only; the state being faded out still moves below
    // but fires none.
    QueueEvents(layerIndex, state, from, to, includeStart);

    if (l.fadeFrom >= 0) {
        l.fadeFromTime = AdvanceClip(*StateDef(layerIndex, l.fadeFrom), l.fadeFromTime, scaledDelta);
        // The absolute value lets a fade finish during backward play. It follows the animator's
        // speed but not the state's own: at speed 2 a 0.3 second fade takes 0.15 seconds, and at
        // speed 0 it stands still.
        l.fadeElapsed += static_cast<float>(std::abs(scaledDelta));
        if (l.fadeElapsed >= l.fadeDuration) l.fadeFrom = -1;
    }
}

// Queues the events between two clip times. Forward play walks the list from the front and
// backward play from the end, so events come out in playing order when the list is sorted by time.
void AnimatorRuntime::QueueEvents(int layerIndex, const AnimatorState& state, double from, double to,
                                  bool includeStart) {
    const auto& events = state.events;
    if (events.empty()) return;
    const bool forward = to >= from;
    // (from, to] going forward, [to, from) going back; the start point itself
    // only on the first advance after entering the state.
    auto crossed = [&](double t) {
        // The start point was the end of the previous step and has fired there, so it counts only
        // on the first step.
        if (t == from) return includeStart;
        return forward ? (t > from && t <= to) : (t < from && t >= to);
    };

    const double length = state.clipLength;
    if (length <= 0.0 || !state.loop) {
        if (forward) {
            for (const auto& e : events) {
                if (crossed(e.time)) Queue(layerIndex, state, e);
            }
        } else {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                if (crossed(it->time)) Queue(layerIndex, state, *it);
            }
        }
        return;
    }

    // A loop repeats its events every pass k at k * length + time. At the start
    // point the previous pass's last instant is not replayed.
    const long long firstPass = static_cast<long long>(std::floor(std::min(from, to) / length)) - 1;
    // The range starts one pass early because an event at exactly the clip length falls on the
    // start of the next pass. With length 2, going from 1.5 to 4.5 gives passes -1 to 2, and an
    // event at 0.5 fires at 2.5 and 4.5.
    const long long lastPass = static_cast<long long>(std::floor(std::max(from, to) / length));
    if (forward) {
        // When the limit cuts in, the passes met first are kept and the later ones lose their
        // events; the layer's time still moves the full distance.
        const long long end = std::min(lastPass, firstPass + kMaxLoopPassesPerUpdate);
        for (long long k = firstPass; k <= end; ++k) {
            for (const auto& e : events) {
                const double t = static_cast<double>(k) * length + e.time;
                // Matters on a fresh start at a pass boundary: entering a 2 second loop at 4.0, an
                // event at 2.0 belongs to the pass before and is skipped, while one at 0 fires.
                if (t == from && e.time >= length) continue;
                if (crossed(t)) Queue(layerIndex, state, e);
            }
        }
    } else {
        const long long end = std::max(firstPass, lastPass - kMaxLoopPassesPerUpdate);
        for (long long k = lastPass; k >= end; --k) {
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double t = static_cast<double>(k) * length + it->time;
                // The mirror case: starting backward from 4.0, an event at 0 belongs to the pass
                // above and is skipped, while one at 2.0 fires.
                if (t == from && it->time <= 0.0f) continue;
                if (crossed(t)) Queue(layerIndex, state, *it);
            }
        }
    }
}

void AnimatorRuntime::Queue(int layerIndex, const AnimatorState& state, const StateEvent& event) {
    if (_events.size() >= kMaxQueuedEvents) {
        // One warning covers the whole overflow; TakeEvents clears the flag, so a later overflow
        // is reported again.
        if (!_warnedEventOverflow) {
            _warnedEventOverflow = true;
            LogWarning("Animator events are not being taken (controller '{}'); the oldest are dropped",
                       _controller->Name());
        }
        _events.erase(_events.begin());
    }
    AnimationEvent out;
    out.functionName = event.functionName;
    out.argument = event.argument;
    out.stateName = state.name;
    out.layer = layerIndex;
    out.time = event.time;
    _events.push_back(std::move(out));
}

// All conditions must hold, and an empty list passes. Condition indices are used unchecked, so
// they must match the controller's parameter list.
bool AnimatorRuntime::ConditionsHold(const AnimatorTransition& t) const {
    const auto& params = _controller->Parameters();
    for (const auto& c : t.conditions) {
        const auto index = static_cast<std::size_t>(c.parameter);
        const ParameterValue& v = _values[index];
        const bool isFloat = params[index].type == AnimatorParameterType::Float;
        // Integers are compared as floats because the threshold serves both types; If and IfNot
        // ignore this number and read b.
        const float number = isFloat ? v.f : static_cast<float>(v.i);
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If: holds = v.b; break;
            case ConditionMode::IfNot: holds = !v.b; break;
            case ConditionMode::Greater: holds = number > c.threshold; break;
            case ConditionMode::Less: holds = number < c.threshold; break;
            case ConditionMode::Equals: holds = number == c.threshold; break;
            case ConditionMode::NotEqual: holds = number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

bool AnimatorRuntime::ExitTimeReached(const LayerState& l, const AnimatorState& state, float exitTime) const {
    const double length = state.clipLength;
    if (length <= 0.0) return true;  // a state with no clip is over as soon as it starts
    const double x = exitTime;
    // From 1 upward the exit time counts whole passes and stays reached once passed: on a 2 second
    // loop, 2.5 is reached at 5.0 seconds.
    if (!state.loop || x >= 1.0) return l.time / length >= x;
    // On a loop an exit time below 1 is a point in every pass: it counts on the
    // update that crosses it, so a condition that turns true later waits for
    // the next pass.
    const double a = l.windowFrom / length;
    // Both window ends are now measured in passes, so the exit point lies at k + x for each whole
    // k.
    const double b = l.windowTo / length;
    if (b >= a) {
        // Finds the first exit point at or after a. With x 0.75 and a step from 1.2 to 1.8,
        // ceil(0.45) + 0.75 is 1.75, which lies inside the step.
        double candidate = std::ceil(a - x) + x;
        // A point exactly at the start was counted by the step that ended there, so it moves on
        // one pass unless the state was just entered. This also keeps a paused loop from firing
        // again and again.
        if (candidate <= a && !l.windowFresh) candidate += 1.0;
        return candidate <= b;
    }
    // Going backward takes the last exit point at or before a: from 1.8 to 1.2 with x 0.75,
    // floor(1.05) + 0.75 is again 1.75.
    double candidate = std::floor(a - x) + x;
    if (candidate >= a && !l.windowFresh) candidate -= 1.0;
    return candidate >= b;
}

// Tries the any-state transitions first, then the current state's own, each in list order. The
// first that fires ends the search, so list order is priority.
void AnimatorRuntime::EvaluateTransitions(int layerIndex) {
    const AnimatorLayer& def = *LayerDef(layerIndex);
    const LayerState& l = _layers[static_cast<std::size_t>(layerIndex)];
    const AnimatorState& current = def.states[static_cast<std::size_t>(l.state)];
    const int currentIndex = l.state;

    auto tryFire = [&](const AnimatorTransition& t, bool fromAny) {
        // Without this check an any-state transition whose condition stays true would restart its
        // own target on every update.
        if (fromAny && !t.canTransitionToSelf && t.to == currentIndex) return false;
        if (t.hasExitTime && !ExitTimeReached(l, current, t.exitTime)) return false;
        if (!ConditionsHold(t)) return false;
        // Triggers are cleared only once everything else has passed, so a trigger set early waits
        // for the exit time. Parameters are shared by all layers, so a trigger used by one layer
        // is already gone for the layers after it in the same Update.
        for (const auto& c : t.conditions) {
            const auto index = static_cast<std::size_t>(c.parameter);
            if (_controller->Parameters()[index].type == AnimatorParameterType::Trigger) _values[index].b = false;
        }
        PlayIndex(layerIndex, t.to, t.offset, t.duration);
        return true;
    };
    for (const auto& t : def.anyStateTransitions) {
        if (tryFire(t, true)) return;
    }
    for (const auto& t : current.transitions) {
        if (tryFire(t, false)) return;
    }
}

// ---- queries ----

const std::string& AnimatorRuntime::CurrentStateName(int layer) const {
    const LayerState* l = Layer(layer);
    const AnimatorState* s = l ? StateDef(layer, l->state) : nullptr;
    return s ? s->name : kNoName;
}

bool AnimatorRuntime::IsName(std::string_view stateName, int layer) const {
    const AnimatorState* s = CurrentState(layer);
    return s && s->name == stateName;
}

const AnimatorState* AnimatorRuntime::CurrentState(int layer) const {
    const LayerState* l = Layer(layer);
    return l ? StateDef(layer, l->state) : nullptr;
}

float AnimatorRuntime::CurrentStateLength(int layer) const {
    const AnimatorState* s = CurrentState(layer);
    if (!s || s->clipLength <= 0.0f) return 0.0f;
    // Direction does not change how long a pass takes, so the sign is dropped. A 3 second clip at
    // animator speed 1.5 and state speed 2 takes 1 second.
    const float rate = std::abs(_speed * s->speed);
    return rate > 0.0f ? s->clipLength / rate : std::numeric_limits<float>::infinity();
}

float AnimatorRuntime::NormalizedTime(int layer) const {
    const AnimatorState* s = CurrentState(layer);
    if (!s) return 0.0f;
    if (s->clipLength <= 0.0f) return 1.0f;
    // Indexing without a check is fine here because a non-null state proves that the layer exists.
    // A loop played backward past its start gives a negative result.
    return static_cast<float>(_layers[static_cast<std::size_t>(layer)].time / s->clipLength);
}

bool AnimatorRuntime::IsInTransition(int layer) const {
    const LayerState* l = Layer(layer);
    return l && l->fadeFrom >= 0;
}

float AnimatorRuntime::CurrentClipTime(int layer) const {
    const AnimatorState* s = CurrentState(layer);
    if (!s) return 0.0f;
    const double time = _layers[static_cast<std::size_t>(layer)].time;
    // Only loops are wrapped; wrapping a finished clip would turn its end time into 0 and show the
    // first frame instead of the last.
    return static_cast<float>(s->loop ? WrapClipTime(time, s->clipLength) : time);
}

std::optional<AnimatorFade> AnimatorRuntime::Fade(int layer) const {
    const LayerState* l = Layer(layer);
    if (!l || l->fadeFrom < 0) return std::nullopt;
    AnimatorFade fade;
    // Not null, since PlayIndex stores only the index of a state that was current.
    fade.from = StateDef(layer, l->fadeFrom);
    fade.fromClipTime = static_cast<float>(fade.from->loop ? WrapClipTime(l->fadeFromTime, fade.from->clipLength)
                                                           : l->fadeFromTime);
    // No division by zero: fadeFrom is set only together with a duration above 0. After 0.1 of a
    // 0.4 second fade the weight is 0.25.
    fade.weight = std::clamp(l->fadeElapsed / l->fadeDuration, 0.0f, 1.0f);
    return fade;
}

std::vector<AnimationEvent> AnimatorRuntime::TakeEvents() {
    _warnedEventOverflow = false;
    // Hands the queue over without copying the events and leaves an empty one behind, so each
    // event is delivered at most once.
    return std::exchange(_events, {});
}

}  // namespace engine
