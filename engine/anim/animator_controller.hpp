#pragma once
// Animator state machines as authored in content JSON: parameters, layers of
// states with their clips and events, and the transitions between them. One
// controller is shared by every animator that uses it and never changes after
// load; the per-object state lives in AnimatorRuntime.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// Stable 32-bit hash of a parameter or state name (FNV-1a); the same text
/// always gives the same id, across runs and machines.
int AnimatorHash(std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// Name of the type as written in JSON ("Float", "Int", "Bool", "Trigger").
std::string_view ToString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  ///< Bool and Trigger.
};

/// Nothing, or the one string/float/int argument handed to the event's method.
using AnimationEventArgument = std::variant<std::monostate, std::string, float, int>;

struct StateEvent {
    /// Clip seconds, already clamped into [0, clip length]; an "end" event
    /// holds the clip length.
    float time = 0.0f;
    bool atEnd = false;
    std::string functionName;
    AnimationEventArgument argument;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  ///< Index into AnimatorController::Parameters().
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    int to = 0;  ///< State index in the same layer.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  ///< Normalized time of the source state.
    float duration = 0.0f;  ///< Seconds of visual cross-fade; the logical switch is immediate.
    float offset = 0.0f;    ///< Normalized time the destination starts at.
    bool canTransitionToSelf = true;  ///< Any State transitions only.
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::string clip;
    float clipLength = 0.0f;  ///< Seconds; 0 when the clip is missing.
    float speed = 1.0f;
    bool loop = false;
    std::vector<StateEvent> events;  ///< Sorted by time.
    std::vector<AnimatorTransition> transitions;  ///< In evaluation order.
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  ///< Evaluated before the state's own.
    int defaultState = 0;  ///< -1 only when the layer has no states.
};

class AnimatorController {
public:
    /// Clip length in seconds for a clip name, or nullopt when no such clip exists.
    using ClipLengthLookup = std::function<std::optional<float>(std::string_view clipName)>;

    /// Parses a controller. A bad parameter, state, event or transition is
    /// logged (naming the controller and the element) and skipped; the rest
    /// loads. Null only when the text is not a JSON object at all.
    static std::shared_ptr<const AnimatorController> LoadFromJson(std::string_view text,
                                                                  std::string_view nameForErrors);
    /// As above; states that name a clip but give no "length" take it from the lookup.
    static std::shared_ptr<const AnimatorController> LoadFromJson(std::string_view text,
                                                                  std::string_view nameForErrors,
                                                                  const ClipLengthLookup& clipLength);

    const std::string& Name() const { return _name; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorLayer>& Layers() const { return _layers; }

    /// Index into Parameters(), or -1.
    int FindParameter(std::string_view name) const;
    int FindParameterByHash(int hash) const;
    /// State index in the layer, or -1 (also for a layer that does not exist).
    int FindState(int layer, std::string_view name) const;
    int FindStateByHash(int layer, int hash) const;

private:
    friend class AnimatorControllerLoader;

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorLayer> _layers;
};

}  // namespace engine
