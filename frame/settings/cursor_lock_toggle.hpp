#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// The cursor switch of the settings screen: on = the cursor is held during play.
/// Its SettingToggle on the same object stores the state.
class CursorLockToggle final : public engine::Component {
public:
    /// Bound to the switch's change.
    void SwitchLockState(bool newValue);

    static void Describe(engine::TypeBuilder<CursorLockToggle>&) {}
};

}  // namespace game
