/*
 * Maps action names to their bindings and answers queries by polling an InputSystem passed in by
 * the caller. The Add methods fill one map whose entries are either button actions or Vector2
 * actions, and the first add under a name fixes its kind. Button queries all go through
 * ButtonStates, which merges the bindings before an edge is worked out. Nothing about input is
 * stored here, so the results follow the frame the InputSystem is in.
 */
#include "engine/input/action_map.hpp"

#include <glm/geometric.hpp>

#include "engine/base/log.hpp"
#include "engine/input/input_system.hpp"

namespace engine {
namespace {

// Each input gets at most one transition per frame, so the previous frame's
// state is the current one flipped when a transition happened.
bool HeldBefore(bool held, bool down, bool up) { return held != (down || up); }

}  // namespace

// The entry is created before the bindings are looked at, so an empty list still makes a known
// action that reads released.
void ActionMap::AddButton(std::string_view action, std::vector<ButtonBinding> bindings) {
    auto it = _actions.find(action);
    if (it == _actions.end()) it = _actions.emplace(std::string(action), ButtonAction{}).first;
    auto* button = std::get_if<ButtonAction>(&it->second);
    if (!button) {
        LogError("input: action '{}' is a Vector2 action; cannot add button bindings", action);
        return;
    }
    for (ButtonBinding& b : bindings) button->bindings.push_back(std::move(b));
}

// Finds or creates the entry, and returns null when the name already belongs to a button action;
// callers must check before adding a source.
ActionMap::Vector2Action* ActionMap::Vector2For(std::string_view action) {
    auto it = _actions.find(action);
    if (it == _actions.end()) it = _actions.emplace(std::string(action), Vector2Action{}).first;
    auto* vec = std::get_if<Vector2Action>(&it->second);
    if (!vec) LogError("input: action '{}' is a button action; cannot add Vector2 sources", action);
    return vec;
}

void ActionMap::AddVector2(std::string_view action, KeyComposite keys, std::string_view virtualStick) {
    Vector2Action* vec = Vector2For(action);
    if (!vec) return;
    vec->composites.push_back(keys);
    if (!virtualStick.empty()) vec->sticks.emplace_back(virtualStick);
}

void ActionMap::AddVirtualStick(std::string_view action, std::string_view virtualStick) {
    Vector2Action* vec = Vector2For(action);
    if (vec) vec->sticks.emplace_back(virtualStick);
}

// The set is keyed by action name alone, so after one report a different problem with the same
// action stays silent. Queries tend to run each frame, and this keeps them from flooding the log.
void ActionMap::ReportOnce(std::string_view action, std::string_view problem) const {
    if (_reported.insert(std::string(action)).second) LogError("input: {} '{}'", problem, action);
}

const ActionMap::ButtonAction* ActionMap::FindButton(std::string_view action) const {
    auto it = _actions.find(action);
    if (it == _actions.end()) {
        ReportOnce(action, "unknown action");
        return nullptr;
    }
    const auto* button = std::get_if<ButtonAction>(&it->second);
    if (!button) ReportOnce(action, "Vector2 action read as a button:");
    return button;
}

// Both results are ORed over the bindings before they are compared. If Space goes up in the frame
// "jump" goes down, now and before are both true, so the action shows neither a press nor a
// release.
std::pair<bool, bool> ActionMap::ButtonStates(const InputSystem& input, std::string_view action) const {
    const ButtonAction* button = FindButton(action);
    if (!button) return {false, false};
    bool now = false;
    bool before = false;
    for (const ButtonBinding& b : button->bindings) {
        bool held = false;
        bool down = false;
        bool up = false;
        if (const Key* key = std::get_if<Key>(&b)) {
            held = input.GetKey(*key);
            down = input.GetKeyDown(*key);
            up = input.GetKeyUp(*key);
        } else {
            const std::string& name = std::get<VirtualButton>(b).name;
            held = input.GetVirtualButton(name);
            down = input.GetVirtualButtonDown(name);
            up = input.GetVirtualButtonUp(name);
        }
        now = now || held;
        before = before || HeldBefore(held, down, up);
    }
    return {now, before};
}

bool ActionMap::IsPressed(const InputSystem& input, std::string_view action) const {
    return ButtonStates(input, action).first;
}

bool ActionMap::WasPressedThisFrame(const InputSystem& input, std::string_view action) const {
    const auto [now, before] = ButtonStates(input, action);
    return now && !before;
}

bool ActionMap::WasReleasedThisFrame(const InputSystem& input, std::string_view action) const {
    const auto [now, before] = ButtonStates(input, action);
    return !now && before;
}

glm::vec2 ActionMap::ReadVector2(const InputSystem& input, std::string_view action) const {
    auto it = _actions.find(action);
    if (it == _actions.end()) {
        ReportOnce(action, "unknown action");
        return glm::vec2(0.0f);
    }
    const auto* vec = std::get_if<Vector2Action>(&it->second);
    if (!vec) {
        ReportOnce(action, "button action read as a Vector2:");
        return glm::vec2(0.0f);
    }
    glm::vec2 best(0.0f);
    // Starting at zero with a strict comparison means idle sources never win, and on a tie the
    // earlier source stays; composites are tried before sticks.
    float bestLength = 0.0f;
    auto consider = [&](glm::vec2 v) {
        const float length = glm::length(v);
        if (length > bestLength) {
            best = v;
            bestLength = length;
        }
    };
    for (const KeyComposite& c : vec->composites) {
        auto axis = [&](Key positive, Key negative) {
            return (input.GetKey(positive) ? 1.0f : 0.0f) - (input.GetKey(negative) ? 1.0f : 0.0f);
        };
        const glm::vec2 v(axis(c.right, c.left), axis(c.up, c.down));
        // Normalizing a zero vector would divide by zero, so idle or cancelled keys skip it. W and
        // D together give (1, 1), which becomes about (0.71, 0.71).
        consider(v == glm::vec2(0.0f) ? v : glm::normalize(v));
    }
    for (const std::string& stick : vec->sticks) consider(input.GetVirtualStick(stick));
    return best;
}

}  // namespace engine
