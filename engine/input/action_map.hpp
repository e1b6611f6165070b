#pragma once
// Named actions over raw input, so game code asks for "Jump" instead of a key
// and on-screen controls can drive the same action as the keyboard.
#include <glm/vec2.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/key.hpp"

namespace engine {

class InputSystem;

/// An on-screen button, driven by InputSystem::SetVirtualButton(name, ...).
struct VirtualButton {
    std::string name;
};

/// A key (Key::Mouse0.. for mouse buttons) or an on-screen button.
using ButtonBinding = std::variant<Key, VirtualButton>;

/// Four keys read as a direction: x = right - left, y = up - down.
struct KeyComposite {
    Key up;
    Key down;
    Key left;
    Key right;
};

class ActionMap {
public:
    /// Adding to an existing button action appends bindings; the action is
    /// pressed while any binding is held. Naming an existing Vector2 action logs
    /// an error and changes nothing.
    void AddButton(std::string_view action, std::vector<ButtonBinding> bindings);
    /// Adding to an existing Vector2 action appends a source. `virtualStick`, if
    /// not empty, also reads InputSystem::SetVirtualStick(virtualStick, ...).
    void AddVector2(std::string_view action, KeyComposite keys, std::string_view virtualStick = {});
    /// A Vector2 source from an on-screen stick alone.
    void AddVirtualStick(std::string_view action, std::string_view virtualStick);

    bool HasAction(std::string_view action) const { return _actions.contains(action); }

    // Queries against the state of `input`'s current frame. Unknown actions,
    // and button queries on Vector2 actions (and the reverse), log one error per
    // action and read idle.
    bool IsPressed(const InputSystem& input, std::string_view action) const;
    /// True in the one frame the action went from released to pressed; a second
    /// binding going down while another is held is not a new press.
    bool WasPressedThisFrame(const InputSystem& input, std::string_view action) const;
    bool WasReleasedThisFrame(const InputSystem& input, std::string_view action) const;
    /// Each source's direction has length 0..1 (key composites are normalized);
    /// the longest source wins.
    glm::vec2 ReadVector2(const InputSystem& input, std::string_view action) const;

private:
    struct ButtonAction {
        std::vector<ButtonBinding> bindings;
    };
    struct Vector2Action {
        std::vector<KeyComposite> composites;
        std::vector<std::string> sticks;
    };
    using Action = std::variant<ButtonAction, Vector2Action>;

    Vector2Action* Vector2For(std::string_view action);
    const ButtonAction* FindButton(std::string_view action) const;
    /// Held now and held in the previous frame, over all bindings.
    std::pair<bool, bool> ButtonStates(const InputSystem& input, std::string_view action) const;
    void ReportOnce(std::string_view action, std::string_view problem) const;

    std::map<std::string, Action, std::less<>> _actions;
    mutable std::set<std::string, std::less<>> _reported;
};

}  // namespace engine
