/*
 * Turns controller JSON into an AnimatorController and looks up its parameters and states by name
 * or hash. LoadFromJson rejects text that is too deep or not an object, then lets
 * AnimatorControllerLoader fill the new controller. Parameters load before layers, and within a
 * layer states load before transitions, because conditions and transitions store indices into the
 * finished lists. A faulty entry is logged and skipped or given a fallback value, so one mistake
 * does not cost the whole controller. Names and hashes are kept distinct while loading, which the
 * hash lookups at the end depend on.
 */
#include "engine/anim/animator_controller.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/log.hpp"
#include "engine/json/json_utility.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Reserved as the source name of transitions that belong to no single state; LoadState refuses a
// state with this name so the two cannot be confused.
constexpr std::string_view kAnyState = "Any State";

// Typed reads that never throw: Missing leaves the output alone, Bad means the
// key is there with the wrong kind of value.
enum class Read { Missing, Ok, Bad };

// Accepts whole numbers as well, so 2 and 2.0 both read as a float. On Missing or Bad the output
// keeps the caller's default.
Read ReadFloat(const json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Read::Missing;
    if (!it->is_number()) return Read::Bad;
    const double value = it->get<double>();
    if (!std::isfinite(value)) return Read::Bad;
    out = static_cast<float>(value);
    return Read::Ok;
}

Read ReadInt(const json& obj, const char* key, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Read::Missing;
    if (it->is_number_integer()) {
        const auto value = it->get<std::int64_t>();
        // Checked in 64 bits before narrowing: 3000000000 is Bad instead of wrapping to a negative
        // number.
        if (value < INT32_MIN || value > INT32_MAX) return Read::Bad;
        out = static_cast<int>(value);
        return Read::Ok;
    }
    // 3.0 is an integer to a content author.
    if (it->is_number_float()) {
        const double value = it->get<double>();
        // 3.0 passes and 3.5 is Bad. The range test has to come before the cast, since converting
        // a double that does not fit in an int is undefined.
        if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) return Read::Bad;
        out = static_cast<int>(value);
        return Read::Ok;
    }
    return Read::Bad;
}

Read ReadBool(const json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Read::Missing;
    // Only true and false count; 0 and 1 are Bad.
    if (!it->is_boolean()) return Read::Bad;
    out = it->get<bool>();
    return Read::Ok;
}

Read ReadString(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return Read::Missing;
    // Numbers are not turned into text: a name written as 5 is Bad.
    if (!it->is_string()) return Read::Bad;
    out = it->get<std::string>();
    return Read::Ok;
}

// An absent list is an empty one; a non-array is reported by the caller.
const json* FindArray(const json& obj, const char* key, bool& bad) {
    // Reset on every call, so a caller can use one flag for several lists without carrying over an
    // earlier failure.
    bad = false;
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
        bad = true;
        return nullptr;
    }
    // Points into the parsed document, so it is valid only while that document lives.
    return &*it;
}

std::optional<AnimatorParameterType> ParseType(std::string_view text) {
    if (text == "Float") return AnimatorParameterType::Float;
    // Both spellings give the same type. The comparison is case-sensitive, so "int" is unknown.
    if (text == "Int" || text == "Integer") return AnimatorParameterType::Int;
    if (text == "Bool") return AnimatorParameterType::Bool;
    if (text == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<ConditionMode> ParseMode(std::string_view text) {
    // Also case-sensitive; an unknown mode makes ParseCondition fail, which drops the transition
    // that holds it.
    if (text == "If") return ConditionMode::If;
    if (text == "IfNot") return ConditionMode::IfNot;
    if (text == "Greater") return ConditionMode::Greater;
    if (text == "Less") return ConditionMode::Less;
    if (text == "Equals") return ConditionMode::Equals;
    if (text == "NotEqual") return ConditionMode::NotEqual;
    return std::nullopt;
}

bool ModeFitsType(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case ConditionMode::If:
        case ConditionMode::IfNot:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            // Equality is for whole numbers only. A Float compared with Equals is refused, and so
            // is a Bool, which has If and IfNot.
            return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

int AnimatorHash(std::string_view name) {
    // 32-bit FNV-1a: XOR in a byte, then multiply, with unsigned arithmetic so that overflow
    // wraps. Parameters and states share this function, so a caller can compute an id once with
    // Animator::StringToHash.
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast, a byte above 127 could be sign-extended and disturb the upper bits on
        // platforms where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Hashes above INT32_MAX come out negative, so a negative id is an ordinary one and not an
    // error mark.
    return static_cast<int>(hash);
}

std::string_view ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    // Reached only by a value outside the enum; the result is used in messages.
    return "?";
}

// Fills a controller from parsed JSON; every message names the controller.
class AnimatorControllerLoader {
public:
    // Keeps a reference and a pointer, so the controller and the lookup must both outlive the
    // loader.
    AnimatorControllerLoader(AnimatorController& out, const AnimatorController::ClipLengthLookup* lookup)
        : _out(out), _lookup(lookup) {}

    void Load(const json& root) {
        bool bad = false;
        // Parameters come first because ParseCondition looks them up in the controller while the
        // layers load.
        if (const json* params = FindArray(root, "parameters", bad)) {
            for (std::size_t i = 0; i < params->size(); ++i) LoadParameter((*params)[i], i);
        } else if (bad) {
            Error("'parameters' is not a list; no parameters loaded");
        }

        const json* layers = FindArray(root, "layers", bad);
        // The flag tells the two null results apart: a malformed list loads no layers, while an
        // absent one means that the states sit at the top level.
        if (bad) {
            Error("'layers' is not a list; no layers loaded");
        } else if (layers) {
            for (std::size_t i = 0; i < layers->size(); ++i) {
                const json& layer = (*layers)[i];
                if (!layer.is_object()) {
                    Error("layer #{} is not an object; skipped", i);
                    // A skipped layer moves the later ones down: if #1 is dropped, #2 becomes
                    // layer 1.
                    continue;
                }
                // The fallback name uses the position in the file, so an unnamed second layer is
                // "Layer 1".
                LoadLayer(layer, i == 0 ? "Base Layer" : fmt::format("Layer {}", i));
            }
        } else {
            // A single-layer controller may keep its states at the top level.
            LoadLayer(root, "Base Layer");
        }
    }

private:
    template <typename... Args>
    void Error(fmt::format_string<Args...> f, Args&&... args) {
        // The text is formatted first and then passed as an argument, so braces inside a content
        // name are not read as placeholders.
        LogError("Animator controller '{}': {}", _out._name, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    void Warning(fmt::format_string<Args...> f, Args&&... args) {
        LogWarning("Animator controller '{}': {}", _out._name, fmt::format(f, std::forward<Args>(args)...));
    }

    void LoadParameter(const json& j, std::size_t index) {
        if (!j.is_object()) {
            Error("parameter #{} is not an object; skipped", index);
            return;
        }
        // Built up locally and added only at the very end, so each early return leaves the
        // controller's list untouched.
        AnimatorParameter p;
        if (ReadString(j, "name", p.name) != Read::Ok || p.name.empty()) {
            Error("parameter #{} has no name; skipped", index);
            return;
        }
        std::string typeText;
        if (ReadString(j, "type", typeText) != Read::Ok) {
            Error("parameter '{}' has no type; skipped", p.name);
            return;
        }
        auto type = ParseType(typeText);
        if (!type) {
            Error("parameter '{}' has unknown type '{}' (Float, Int, Bool or Trigger); skipped", p.name, typeText);
            return;
        }
        p.type = *type;
        // When "default" is absent this stays or becomes Missing, and the parameter keeps the
        // value it was constructed with.
        Read r = Read::Missing;
        switch (p.type) {
            case AnimatorParameterType::Float: r = ReadFloat(j, "default", p.defaultFloat); break;
            case AnimatorParameterType::Int: r = ReadInt(j, "default", p.defaultInt); break;
            case AnimatorParameterType::Bool:
            // A trigger takes true or false as its default, like a bool.
            case AnimatorParameterType::Trigger: r = ReadBool(j, "default", p.defaultBool); break;
        }
        if (r == Read::Bad) {
            Error("parameter '{}' has a default that is not of type {}; skipped", p.name, ToString(p.type));
            return;
        }
        p.hash = AnimatorHash(p.name);
        for (const auto& other : _out._parameters) {
            if (other.name == p.name) {
                Error("parameter '{}' is declared twice; the second is skipped", p.name);
                return;
            }
            // Two names with one hash could not be told apart by FindParameterByHash, so the later
            // one is refused. The name test comes first to give a real duplicate the clearer
            // message.
            if (other.hash == p.hash) {
                Error("parameter '{}' has the same hash as '{}'; skipped", p.name, other.name);
                return;
            }
        }
        _out._parameters.push_back(std::move(p));
    }

    void LoadLayer(const json& j, std::string fallbackName) {
        // Filled in the order states, default state, transitions: the last two refer to states by
        // index and need the finished list.
        AnimatorLayer layer;
        if (ReadString(j, "name", layer.name) != Read::Ok || layer.name.empty()) layer.name = std::move(fallbackName);

        bool bad = false;
        if (const json* states = FindArray(j, "states", bad)) {
            for (std::size_t i = 0; i < states->size(); ++i) LoadState(layer, (*states)[i], i);
        } else if (bad) {
            Error("layer '{}': 'states' is not a list", layer.name);
        }
        if (layer.states.empty()) {
            Error("layer '{}' has no states", layer.name);
            // The layer is still added, so the layers after it keep their indices; -1 marks that
            // it has no state to start in.
            layer.defaultState = -1;
        }

        std::string defaultName;
        const Read r = ReadString(j, "defaultState", defaultName);
        if (r == Read::Bad) {
            Error("layer '{}': 'defaultState' is not a string; the first state is the default", layer.name);
        } else if (r == Read::Ok && !layer.states.empty()) {
            // Looked up by name among the states that loaded, so naming a skipped state falls back
            // to the first one.
            const int index = IndexOf(layer, defaultName);
            if (index < 0) {
                Error("layer '{}': default state '{}' does not exist; the first state '{}' is the default",
                      layer.name, defaultName, layer.states.front().name);
            } else {
                layer.defaultState = index;
            }
        }

        // Reuses the flag from the states list, which FindArray resets.
        if (const json* transitions = FindArray(j, "transitions", bad)) {
            for (std::size_t i = 0; i < transitions->size(); ++i) LoadTransition(layer, (*transitions)[i], i);
        } else if (bad) {
            Error("layer '{}': 'transitions' is not a list", layer.name);
        }
        _out._layers.push_back(std::move(layer));
    }

    static int IndexOf(const AnimatorLayer& layer, std::string_view name) {
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            // Compares names exactly and returns a position in the loaded states, which differs
            // from the file position once an entry has been skipped.
            if (layer.states[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    void LoadState(AnimatorLayer& layer, const json& j, std::size_t index) {
        if (!j.is_object()) {
            Error("layer '{}': state #{} is not an object; skipped", layer.name, index);
            return;
        }
        AnimatorState s;
        if (ReadString(j, "name", s.name) != Read::Ok || s.name.empty()) {
            Error("layer '{}': state #{} has no name; skipped", layer.name, index);
            return;
        }
        if (s.name == kAnyState) {
            Error("layer '{}': a state may not be called '{}'; skipped", layer.name, kAnyState);
            return;
        }
        // Transitions find states by name, so a second state of the same name could not be
        // reached.
        if (IndexOf(layer, s.name) >= 0) {
            Error("layer '{}': state '{}' is declared twice; the second is skipped", layer.name, s.name);
            return;
        }
        s.hash = AnimatorHash(s.name);
        // Compared within this layer only; the same state name may appear in several layers.
        for (const auto& other : layer.states) {
            if (other.hash == s.hash) {
                Error("layer '{}': state '{}' has the same hash as '{}'; skipped", layer.name, s.name, other.name);
                return;
            }
        }

        if (ReadString(j, "clip", s.clip) == Read::Bad) {
            Error("state '{}': 'clip' is not a string; the state has no clip", s.name);
            s.clip.clear();
        }
        const Read lengthRead = ReadFloat(j, "length", s.clipLength);
        // A negative length is treated like a wrong type. A missing one keeps the default and may
        // be filled from the clip below.
        if (lengthRead == Read::Bad || s.clipLength < 0.0f) {
            Error("state '{}': 'length' is not a number of seconds >= 0; length 0 is used", s.name);
            s.clipLength = 0.0f;
        } else if (lengthRead == Read::Missing && !s.clip.empty() && _lookup && *_lookup) {
            // Asked only when "length" is absent, so a written value wins, even 0. A caller
            // without a lookup passes an empty function, and then nothing is asked and nothing is
            // logged.
            const std::optional<float> found = (*_lookup)(s.clip);
            // The answer must meet the same rule as a written length, finite and not negative, or
            // the state stays at length 0.
            if (found && std::isfinite(*found) && *found >= 0.0f) {
                s.clipLength = *found;
            } else {
                Warning("state '{}': clip '{}' not found; the state has length 0", s.name, s.clip);
            }
        }
        // Negative speeds are accepted; only a value of the wrong kind falls back to 1.
        if (ReadFloat(j, "speed", s.speed) == Read::Bad) {
            Error("state '{}': 'speed' is not a number; speed 1 is used", s.name);
            s.speed = 1.0f;
        }
        if (ReadBool(j, "loop", s.loop) == Read::Bad) {
            Error("state '{}': 'loop' is not true or false; the state does not loop", s.name);
            s.loop = false;
        }

        bool bad = false;
        if (const json* events = FindArray(j, "events", bad)) {
            // Has to follow the length, because LoadEvent clamps event times to it.
            for (std::size_t i = 0; i < events->size(); ++i) LoadEvent(s, (*events)[i], i);
        } else if (bad) {
            Error("state '{}': 'events' is not a list; no events loaded", s.name);
        }
        // Puts events in time order and leaves ties in file order. With a length of 1, the times
        // 0.9, "end" and 0.2 become 0.2, 0.9 and 1.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const StateEvent& a, const StateEvent& b) { return a.time < b.time; });
        layer.states.push_back(std::move(s));
    }

    void LoadEvent(AnimatorState& s, const json& j, std::size_t index) {
        if (!j.is_object()) {
            Error("state '{}': event #{} is not an object; skipped", s.name, index);
            return;
        }
        StateEvent e;
        if (ReadString(j, "function", e.functionName) != Read::Ok || e.functionName.empty()) {
            Error("state '{}': event #{} has no function name; skipped", s.name, index);
            return;
        }
        auto time = j.find("time");
        if (time == j.end()) {
            Error("state '{}': event '{}' has no time; skipped", s.name, e.functionName);
            return;
        }
        if (time->is_string() && time->get<std::string>() == "end") {
            // The flag records that the end was asked for by name; a time clamped to the end below
            // does not set it.
            e.atEnd = true;
            e.time = s.clipLength;
        } else if (time->is_number() && std::isfinite(time->get<double>()) && time->get<double>() >= 0.0) {
            e.time = time->get<float>();
            // An event at 1.5 s in a 1.2 s clip is moved to 1.2 s. It is kept rather than skipped,
            // so the function is still called.
            if (e.time > s.clipLength) {
                // A missing clip (length 0) is expected to squash every event to its end.
                if (s.clipLength > 0.0f) {
                    Warning("state '{}': event '{}' at {} s is past the clip end ({} s); it fires at the end",
                            s.name, e.functionName, e.time, s.clipLength);
                }
                e.time = s.clipLength;
            }
        } else {
            Error("state '{}': event '{}' time is neither seconds >= 0 nor \"end\"; skipped", s.name,
                  e.functionName);
            return;
        }

        // Counts the argument keys that are present, readable or not, so two keys are refused even
        // if both are valid.
        int given = 0;
        std::string text;
        float number = 0.0f;
        int integer = 0;
        bool badArgument = false;
        if (const Read r = ReadString(j, "string", text); r != Read::Missing) {
            badArgument |= r == Read::Bad;
            e.argument = text;
            ++given;
        }
        // The key decides the type, not the number: "float": 3 gives the receiver a float, and
        // "int": 3 gives it an int.
        if (const Read r = ReadFloat(j, "float", number); r != Read::Missing) {
            badArgument |= r == Read::Bad;
            e.argument = number;
            ++given;
        }
        if (const Read r = ReadInt(j, "int", integer); r != Read::Missing) {
            badArgument |= r == Read::Bad;
            e.argument = integer;
            ++given;
        }
        // With no key at all the event is fine and goes out without an argument of its own.
        if (badArgument || given > 1) {
            Error("state '{}': event '{}' needs at most one argument of the right kind (string, float or int); "
                  "skipped",
                  s.name, e.functionName);
            return;
        }
        s.events.push_back(std::move(e));
    }

    void LoadTransition(AnimatorLayer& layer, const json& j, std::size_t index) {
        if (!j.is_object()) {
            Error("layer '{}': transition #{} is not an object; skipped", layer.name, index);
            return;
        }
        std::string from;
        std::string to;
        // The results can be ignored: a missing or wrong "from" or "to" leaves an empty string, no
        // state has an empty name, and the checks below report it.
        ReadString(j, "from", from);
        ReadString(j, "to", to);
        const std::string label = fmt::format("transition #{} '{}' -> '{}'", index, from, to);

        const bool fromAny = from == kAnyState;
        // For "Any State" the -1 means that there is no single source, so the check below has to
        // test fromAny first.
        const int fromIndex = fromAny ? -1 : IndexOf(layer, from);
        if (!fromAny && fromIndex < 0) {
            Error("layer '{}': {} skipped: source state '{}' does not exist", layer.name, label, from);
            return;
        }
        AnimatorTransition t;
        t.to = IndexOf(layer, to);
        if (t.to < 0) {
            Error("layer '{}': {} skipped: destination state '{}' does not exist", layer.name, label, to);
            return;
        }

        bool bad = false;
        if (const json* conditions = FindArray(j, "conditions", bad)) {
            for (std::size_t i = 0; i < conditions->size(); ++i) {
                auto condition = ParseCondition((*conditions)[i], i);
                if (!condition) {
                    // One bad condition drops the whole transition. Leaving out just that
                    // condition would change when the transition fires.
                    Error("layer '{}': {} skipped: {}", layer.name, label, condition.error);
                    return;
                }
                t.conditions.push_back(*condition.value);
            }
        } else if (bad) {
            Error("layer '{}': {} skipped: 'conditions' is not a list", layer.name, label);
            return;
        }

        // Both results are kept because the pair decides: an "exitTime" alone turns the exit time
        // on, while an explicit "hasExitTime": false stays off.
        const Read hasExitRead = ReadBool(j, "hasExitTime", t.hasExitTime);
        const Read exitRead = ReadFloat(j, "exitTime", t.exitTime);
        if (hasExitRead == Read::Bad || exitRead == Read::Bad || t.exitTime < 0.0f) {
            Error("layer '{}': {} skipped: 'hasExitTime' must be true/false and 'exitTime' a normalized time >= 0",
                  layer.name, label);
            return;
        }
        // Writing an exit time is asking for one.
        if (hasExitRead == Read::Missing && exitRead == Read::Ok) t.hasExitTime = true;

        // Unlike the exit time and the offset, which are normalized, this is in seconds. An absent
        // key keeps the default.
        if (ReadFloat(j, "duration", t.duration) == Read::Bad || t.duration < 0.0f) {
            Error("layer '{}': {} skipped: 'duration' must be seconds >= 0", layer.name, label);
            return;
        }
        if (ReadFloat(j, "offset", t.offset) == Read::Bad || t.offset < 0.0f) {
            Error("layer '{}': {} skipped: 'offset' must be a normalized time >= 0", layer.name, label);
            return;
        }
        if (ReadBool(j, "canTransitionToSelf", t.canTransitionToSelf) == Read::Bad) {
            Error("layer '{}': {} skipped: 'canTransitionToSelf' must be true or false", layer.name, label);
            return;
        }
        // Must come after hasExitTime is settled, or a transition that gives only "exitTime" would
        // be refused here.
        if (t.conditions.empty() && !t.hasExitTime) {
            // It would fire on every update.
            Error("layer '{}': {} skipped: it needs a condition or an exit time", layer.name, label);
            return;
        }
        if (fromAny) {
            layer.anyStateTransitions.push_back(std::move(t));
        } else {
            // Stored on its source state, so it needs no "from" field; only the any-state ones are
            // held by the layer.
            layer.states[static_cast<std::size_t>(fromIndex)].transitions.push_back(std::move(t));
        }
    }

    // Holds either a condition or the reason there is none. The caller logs the reason, since it
    // knows the layer and the transition.
    struct ConditionResult {
        std::optional<AnimatorCondition> value;
        std::string error;
        explicit operator bool() const { return value.has_value(); }
    };

    ConditionResult ParseCondition(const json& j, std::size_t index) const {
        ConditionResult result;
        if (!j.is_object()) {
            result.error = fmt::format("condition #{} is not an object", index);
            return result;
        }
        std::string parameter;
        if (ReadString(j, "parameter", parameter) != Read::Ok) {
            result.error = fmt::format("condition #{} names no parameter", index);
            return result;
        }
        // The condition keeps this index instead of the name. It stays correct because loading
        // only appends parameters, and all of them are in place by now.
        const int p = _out.FindParameter(parameter);
        if (p < 0) {
            result.error = fmt::format("parameter '{}' does not exist", parameter);
            return result;
        }
        const AnimatorParameter& param = _out._parameters[static_cast<std::size_t>(p)];
        std::string modeText;
        // A mode of the wrong kind is handled like a missing one: "If" for a bool or trigger, an
        // error for the number types.
        if (ReadString(j, "mode", modeText) != Read::Ok) {
            // A bool or trigger on its own reads as "is set".
            if (param.type == AnimatorParameterType::Bool || param.type == AnimatorParameterType::Trigger) {
                modeText = "If";
            } else {
                result.error = fmt::format("condition on '{}' has no mode", parameter);
                return result;
            }
        }
        const auto mode = ParseMode(modeText);
        if (!mode) {
            result.error = fmt::format("condition on '{}' has unknown mode '{}'", parameter, modeText);
            return result;
        }
        // Checked against the declared type, so "Greater" on a Bool is refused at load time, with
        // a message, rather than when the state machine runs.
        if (!ModeFitsType(*mode, param.type)) {
            result.error = fmt::format("mode '{}' does not apply to {} parameter '{}'", modeText,
                                       ToString(param.type), parameter);
            return result;
        }
        AnimatorCondition c;
        c.parameter = p;
        c.mode = *mode;
        // May be left out, as If and IfNot usually do; the condition then keeps its default. Read
        // as a float for Int parameters too.
        if (ReadFloat(j, "threshold", c.threshold) == Read::Bad) {
            result.error = fmt::format("condition on '{}' has a threshold that is not a number", parameter);
            return result;
        }
        result.value = c;
        return result;
    }

    AnimatorController& _out;
    const AnimatorController::ClipLengthLookup* _lookup;
};

std::shared_ptr<const AnimatorController> AnimatorController::LoadFromJson(std::string_view text,
                                                                           std::string_view nameForErrors) {
    // An empty lookup means that states without a "length" keep their default length, with no
    // warning about clips.
    return LoadFromJson(text, nameForErrors, ClipLengthLookup{});
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFromJson(std::string_view text,
                                                                           std::string_view nameForErrors,
                                                                           const ClipLengthLookup& clipLength) {
    // Measured on the raw text, so a document that is too deep is turned away before the parser
    // builds anything from it.
    if (JsonUtility::NestsDeeperThan(text, JsonUtility::kMaxDepth)) {
        LogError("Animator controller '{}': nested deeper than {} levels; not loaded", nameForErrors,
                 JsonUtility::kMaxDepth);
        return nullptr;
    }
    // The last argument turns exceptions off: a syntax error gives a discarded value, which the
    // next check catches together with non-object roots.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        LogError("Animator controller '{}': not a JSON object; not loaded", nameForErrors);
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    // Set before loading because each message from the loader includes it.
    controller->_name = std::string(nameForErrors);
    AnimatorControllerLoader loader(*controller, &clipLength);
    // Reports no overall failure: problems are logged and skipped, so the controller returned may
    // have no layers or parameters.
    loader.Load(root);
    return controller;
}

int AnimatorController::FindParameter(std::string_view name) const {
    const int hash = AnimatorHash(name);
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        // The integer comparison rules out most entries cheaply; the name then settles it, so an
        // unknown name that shares a hash is not taken for a match.
        if (_parameters[i].hash == hash && _parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameterByHash(int hash) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        // There is no name to compare, so the first match counts. That is enough because the
        // loader refuses a second parameter with the same hash.
        if (_parameters[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // Returns -1 for a layer that does not exist, which Animator::LayerOf relies on instead of
    // checking the range itself.
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const auto& states = _layers[static_cast<std::size_t>(layer)].states;
    const int hash = AnimatorHash(name);
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash && states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindStateByHash(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(_layers.size())) return -1;
    const auto& states = _layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        // Expects the hash of the state's own name; the hash of "<layer>.<state>" is not what is
        // stored here.
        if (states[i].hash == hash) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
