/*
 * Connects the Animator component to an AnimatorRuntime, which holds the parameters and the state
 * machine. Runtime() builds that object on first need from the controller name and hands back the
 * same one until the name or controller changes. Setters and state changes go through Live(),
 * which warns once when there is no controller, while getters use Runtime() and quietly return a
 * default. Speed and update mode live in the component, so each newly built runtime has to be
 * given the speed again.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include "engine/anim/animation_system.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (stateName == name) return true;
    // The length is compared first, so the index of the dot is in range. Layer "Base Layer" (10)
    // and state "Run" (3) need exactly 14 characters: "Base Layer.Run".
    return stateName.size() == layerName.size() + 1 + name.size() && stateName.starts_with(layerName) &&
           stateName[layerName.size()] == '.' && stateName.ends_with(name);
}

void Animator::Describe(TypeBuilder<Animator>& t) {
    // Only these settings are described; the runtime and its flags are rebuilt from them.
    t.Field("runtimeAnimatorController", &Animator::_controllerName);
    t.Field("speed", &Animator::_speed);
    t.Field("updateMode", &Animator::_updateMode);
    t.Field("keepAnimatorStateOnDisable", &Animator::_keepStateOnDisable);
}

void Animator::SetRuntimeAnimatorController(std::string name) {
    _controllerName = std::move(name);
    // Clearing this forces a rebuild even when the new name equals the old one, which is how
    // parameters and state start over.
    _resolved = false;
    _runtime.reset();
    _warnedNoController = false;
    // Before Awake (scene data) the load waits for it; after, load errors show at the call.
    if (HasAwoken()) Runtime();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controllerName = controller ? controller->Name() : std::string();
    // Marks the name as resolved already, so Runtime() returns the runtime made here instead of
    // loading a file of that name. A null controller leaves an empty name and no runtime.
    _resolvedName = _controllerName;
    _resolved = true;
    _warnedNoController = false;
    _runtime.reset();
    if (!controller) return;
    _runtime = std::make_unique<AnimatorRuntime>(std::move(controller));
    _runtime->SetSpeed(_speed);
}

AnimatorRuntime* Animator::Runtime() {
    // The name is compared as well as the flag because _controllerName is a described field and
    // can change without the setter. A failed load counts as resolved too, so it returns null here
    // without another try.
    if (_resolved && _resolvedName == _controllerName) return _runtime.get();
    _resolved = true;
    _resolvedName = _controllerName;
    _runtime.reset();
    if (_controllerName.empty()) return nullptr;
    if (auto controller = EnsureAnimationSystem(GetWorld()).Controller(_controllerName)) {
        _runtime = std::make_unique<AnimatorRuntime>(std::move(controller));
        _runtime->SetSpeed(_speed);
    }
    return _runtime.get();
}

std::shared_ptr<const AnimatorController> Animator::Controller() {
    AnimatorRuntime* rt = Runtime();
    return rt ? rt->Controller() : nullptr;
}

// Starts over by building a new runtime on the same controller. Pointers taken from Runtime()
// earlier are dangling afterwards.
void Animator::Rebind() {
    AnimatorRuntime* rt = Runtime();
    if (!rt) return;
    auto controller = rt->Controller();
    _runtime = std::make_unique<AnimatorRuntime>(std::move(controller));
    _runtime->SetSpeed(_speed);
}

void Animator::SetSpeed(float speed) {
    // NaN and infinity become 1; zero and negative speeds pass through.
    _speed = std::isfinite(speed) ? speed : 1.0f;
    if (_runtime) _runtime->SetSpeed(_speed);
}

float Animator::FrameDelta() const {
    const TimeState& t = GetWorld().Time();
    return _updateMode == AnimatorUpdateMode::UnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
}

void Animator::Awake() {
    // Registers for the per-frame update first, then resolves the controller so that load errors
    // show up at Awake rather than at the first call.
    EnsureAnimationSystem(GetWorld()).Add(*this);
    Runtime();
}

void Animator::OnEnable() {
    // The flag is false on the first enable, so parameters set before then survive. Only an
    // earlier OnDisable can ask for the reset.
    if (_rebindOnEnable) Rebind();
    _rebindOnEnable = false;
}

// Only notes the wish; the reset waits for OnEnable, so state and parameters can still be read
// while disabled.
void Animator::OnDisable() { _rebindOnEnable = !_keepStateOnDisable; }

// ---- forwarding ----

AnimatorRuntime* Animator::Live() {
    AnimatorRuntime* rt = Runtime();
    // Every call is a no-op without a controller; say so once, since a silent
    // animator is otherwise hard to spot.
    if (!rt && !_warnedNoController) {
        _warnedNoController = true;
        LogWarning("Animator on '{}' has no controller ('{}'); calls do nothing", GetGameObject().Name(),
                   _controllerName);
    }
    return rt;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* rt = Live()) rt->SetTrigger(name);
}
void Animator::SetTrigger(int id) {
    if (auto* rt = Live()) rt->SetTrigger(id);
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* rt = Live()) rt->ResetTrigger(name);
}
void Animator::ResetTrigger(int id) {
    if (auto* rt = Live()) rt->ResetTrigger(id);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* rt = Live()) rt->SetBool(name, value);
}
void Animator::SetBool(int id, bool value) {
    if (auto* rt = Live()) rt->SetBool(id, value);
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* rt = Live()) rt->SetFloat(name, value);
}
void Animator::SetFloat(int id, float value) {
    if (auto* rt = Live()) rt->SetFloat(id, value);
}
void Animator::SetFloat(std::string_view name, float value, float dampTime) {
    // Takes the delta from the animator's own clock, so damping in UnscaledTime mode continues
    // while game time is stopped.
    if (auto* rt = Live()) rt->SetFloat(name, value, dampTime, FrameDelta());
}
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (auto* rt = Live()) rt->SetFloat(name, value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (auto* rt = Live()) rt->SetFloat(id, value, dampTime, deltaTime);
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* rt = Live()) rt->SetInteger(name, value);
}
void Animator::SetInteger(int id, int value) {
    if (auto* rt = Live()) rt->SetInteger(id, value);
}

bool Animator::GetBool(std::string_view name) {
    AnimatorRuntime* rt = Runtime();
    // Uses Runtime() rather than Live(), so asking an animator without a controller gives false
    // and no warning.
    return rt && rt->GetBool(name);
}
bool Animator::GetBool(int id) {
    AnimatorRuntime* rt = Runtime();
    return rt && rt->GetBool(id);
}
float Animator::GetFloat(std::string_view name) {
    AnimatorRuntime* rt = Runtime();
    return rt ? rt->GetFloat(name) : 0.0f;
}
float Animator::GetFloat(int id) {
    AnimatorRuntime* rt = Runtime();
    return rt ? rt->GetFloat(id) : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
    AnimatorRuntime* rt = Runtime();
    return rt ? rt->GetInteger(name) : 0;
}
int Animator::GetInteger(int id) {
    AnimatorRuntime* rt = Runtime();
    return rt ? rt->GetInteger(id) : 0;
}
bool Animator::HasParameter(std::string_view name) {
    AnimatorRuntime* rt = Runtime();
    return rt && rt->HasParameter(name);
}

// ---- states ----

int Animator::LayerOf(std::string_view stateName, int layer) {
    const AnimatorRuntime* rt = Runtime();
    if (!rt) return -1;
    const AnimatorController& c = *rt->Controller();
    // A requested layer is checked, not trusted: FindState gives -1 for a layer out of range, so
    // that ends as "not found" too.
    if (layer >= 0) return c.FindState(layer, stateName) >= 0 ? layer : -1;
    for (int i = 0; i < rt->LayerCount(); ++i) {
        if (c.FindState(i, stateName) >= 0) return i;
    }
    return -1;
}

int Animator::LayerOf(int stateHash, int layer) {
    const AnimatorRuntime* rt = Runtime();
    if (!rt) return -1;
    const AnimatorController& c = *rt->Controller();
    // Hashes are those of the bare state name, not of "<layer>.<state>".
    if (layer >= 0) return c.FindStateByHash(layer, stateHash) >= 0 ? layer : -1;
    for (int i = 0; i < rt->LayerCount(); ++i) {
        if (c.FindStateByHash(i, stateHash) >= 0) return i;
    }
    return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    AnimatorRuntime* rt = Live();
    if (!rt) return;
    const int found = LayerOf(stateName, layer);
    if (found < 0) {
        // The runtime logs the unknown state (once) and changes nothing.
        rt->Play(stateName, 0.0f, layer < 0 ? 0 : layer);
        return;
    }
    // Minus infinity is the default argument and stands for "no time given": a current state plays
    // on, another starts at 0. An explicit 0 skips this branch and restarts even the current
    // state.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (rt->IsName(stateName, found)) return;
        normalizedTime = 0.0f;
    }
    rt->Play(stateName, normalizedTime, found);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    AnimatorRuntime* rt = Live();
    if (!rt) return;
    const int found = LayerOf(stateHash, layer);
    if (found < 0) {
        rt->Play(stateHash, 0.0f, layer < 0 ? 0 : layer);
        return;
    }
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        // The same rule as in the name version, with the current state compared by hash.
        const AnimatorState* current = rt->CurrentState(found);
        if (current && current->hash == stateHash) return;
        normalizedTime = 0.0f;
    }
    rt->Play(stateHash, normalizedTime, found);
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    AnimatorRuntime* rt = Live();
    if (!rt) return;
    const int found = LayerOf(stateName, layer);
    const AnimatorState* current = rt->CurrentState(found < 0 ? 0 : found);
    // A fraction of the current clip: 0.25 of a 2 second clip is a fade of 0.5 seconds. Without a
    // current state the fade takes 0 seconds.
    const float seconds = current ? normalizedDuration * current->clipLength : 0.0f;
    CrossFadeInFixedTime(stateName, seconds, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer,
                                    float normalizedTimeOffset) {
    AnimatorRuntime* rt = Live();
    if (!rt) return;
    const int found = LayerOf(stateName, layer);
    // A NaN or infinite length becomes 0. For an unknown state with layer -1 the call goes to
    // layer 0, so the runtime is not handed a negative index.
    rt->CrossFade(stateName, std::isfinite(seconds) ? seconds : 0.0f, normalizedTimeOffset,
                  found < 0 ? (layer < 0 ? 0 : layer) : found);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    AnimatorStateInfo info;
    const AnimatorRuntime* rt = Runtime();
    if (!rt) return info;
    const AnimatorState* state = rt->CurrentState(layer);
    if (!state) return info;
    info.name = state->name;
    info.layerName = rt->Controller()->Layers()[static_cast<std::size_t>(layer)].name;
    info.shortNameHash = state->hash;
    // Hashes the same joined text that IsName accepts, such as "Base Layer.Run".
    info.fullPathHash = AnimatorHash(info.layerName + "." + info.name);
    info.normalizedTime = rt->NormalizedTime(layer);
    info.length = rt->CurrentStateLength(layer);
    info.speed = state->speed;
    info.loop = state->loop;
    return info;
}

bool Animator::IsInTransition(int layer) {
    const AnimatorRuntime* rt = Runtime();
    return rt && rt->IsInTransition(layer);
}

int Animator::GetLayerCount() {
    const AnimatorRuntime* rt = Runtime();
    return rt ? rt->LayerCount() : 0;
}

std::string Animator::GetLayerName(int layer) {
    const AnimatorRuntime* rt = Runtime();
    // The range is checked here because Layers() is indexed directly below.
    if (!rt || layer < 0 || layer >= rt->LayerCount()) return {};
    return rt->Controller()->Layers()[static_cast<std::size_t>(layer)].name;
}

bool Animator::HasState(int layer, int stateHash) {
    const AnimatorRuntime* rt = Runtime();
    // A layer out of range is simply false, since FindStateByHash returns -1 for it.
    return rt && rt->Controller()->FindStateByHash(layer, stateHash) >= 0;
}

}  // namespace engine
