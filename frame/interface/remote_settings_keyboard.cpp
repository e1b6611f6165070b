/*
 * Writes through the reference that InputFieldHelper returns, so the setting is shared and an
 * unrecognised string keeps its previous value.
 */
#include "frame/interface/remote_settings_keyboard.hpp"

#include "frame/interface/input_field_helper.hpp"

namespace game {

void RemoteSettingsKeyboard::OnSetNewConfig(const std::string& conf) {
    if (conf == "0") {
        InputFieldHelper::UseTouchScreenKeyboard() = false;
    } else if (conf == "1") {
        InputFieldHelper::UseTouchScreenKeyboard() = true;
    }
}

}  // namespace game
