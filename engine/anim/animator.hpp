#pragma once
// The component that plays an animator controller on its object. The world's
// AnimationSystem advances it after Update (see README.md, "Frame rule"),
// delivers its events to the object's components by method name and applies
// the current state's transform clip to the object's local transform.
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animator_state.hpp"
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {

/// Which clock advances the animator. Scene files store the number.
enum class AnimatorUpdateMode {
    Normal = 0,         ///< Game time: a time scale of 0 holds the animator.
    AnimatePhysics = 1, ///< Treated as Normal (animators advance once per frame).
    UnscaledTime = 2,   ///< Real time: keeps moving while the game is paused.
};

/// A copy of one layer's current state, as read at the moment of the call.
struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    int shortNameHash = 0;
    /// Hash of "<layer>.<state>".
    int fullPathHash = 0;
    /// Loops count up past 1; a one-shot stops at 1; a state without a clip reads 1.
    float normalizedTime = 0.0f;
    /// Seconds one pass takes at the present speeds (infinity when they are 0).
    float length = 0.0f;
    /// The state's own speed.
    float speed = 1.0f;
    bool loop = false;

    /// The state's name, or "<layer>.<state>".
    bool IsName(std::string_view stateName) const;
};

class Animator : public Component {
public:
    static void Describe(TypeBuilder<Animator>& t);
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    /// Name of content/animators/<name>.json; empty when none (or set in code without a name).
    const std::string& RuntimeAnimatorController() const { return _controllerName; }
    /// Loads through the world's content (cached per name); parameters and state start over.
    void SetRuntimeAnimatorController(std::string name);
    /// A controller built in code; parameters and state start over.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Null while no controller is set or it failed to load.
    std::shared_ptr<const AnimatorController> Controller();

    // Parameters (see AnimatorRuntime for the warnings on unknown names).
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name);
    bool GetBool(int id);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    /// Damped toward value over about dampTime seconds, stepping by this frame's
    /// delta time (unscaled in UnscaledTime mode); call once per frame.
    void SetFloat(std::string_view name, float value, float dampTime);
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    float GetFloat(int id);
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name);
    int GetInteger(int id);
    bool HasParameter(std::string_view name);

    /// Switches now. layer -1: the first layer that has the state. Without a
    /// normalizedTime a state that is already current keeps playing; with one
    /// it restarts there.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());
    /// Fade length as a fraction of the current state's clip length.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1,
                              float normalizedTimeOffset = 0.0f);
    /// Back to the controller's defaults: default states at time 0, parameter defaults.
    void Rebind();

    /// Empty (name "", length 0) for a missing layer or controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    int GetLayerCount();
    /// Empty for a missing layer.
    std::string GetLayerName(int layer);
    bool HasState(int layer, int stateHash);

    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    AnimatorUpdateMode UpdateMode() const { return _updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { _updateMode = mode; }
    /// False (the default): disabling the animator (or its object) resets it to
    /// its defaults when it is enabled again.
    bool KeepAnimatorStateOnDisable() const { return _keepStateOnDisable; }
    void SetKeepAnimatorStateOnDisable(bool keep) { _keepStateOnDisable = keep; }

    /// The state machine itself, for queries the component does not forward
    /// (fades, clip time). Null without a controller. Valid until the
    /// controller is changed or the component is destroyed.
    AnimatorRuntime* Runtime();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Runtime(), or null after a one-time warning.
    AnimatorRuntime* Live();
    /// The layer that has the state (layer -1: the first that does), or -1.
    int LayerOf(std::string_view stateName, int layer);
    int LayerOf(int stateHash, int layer);
    float FrameDelta() const;

    std::string _controllerName;
    float _speed = 1.0f;
    AnimatorUpdateMode _updateMode = AnimatorUpdateMode::Normal;
    bool _keepStateOnDisable = false;

    // Not fields: built from the controller when first needed.
    std::unique_ptr<AnimatorRuntime> _runtime;
    std::string _resolvedName;  // the name _runtime was made for
    bool _resolved = false;
    bool _rebindOnEnable = false;
    bool _warnedNoController = false;
};

}  // namespace engine
