/*
 * Keeps one on/off value in step between its own toggle, the preference store and the other
 * SettingToggle objects with the same saveKey. InitializeConfig binds the toggle and then loads,
 * while a later flip enters through the listener and ProceedNewValue. Both paths update the twins
 * first and invoke onChange last, so its listeners find the twins already in step.
 */
#include "frame/settings/setting_toggle.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {

std::string SettingToggle::Key() const { return GetGameObject().Name(); }

void SettingToggle::InitializeConfig() {
    engine::Toggle* toggle = GetGameObject().GetComponent<engine::Toggle>();
    if (toggle) {
        _myToggle = toggle;
        // The listener holds a handle, not this, because the toggle's listener list may outlive
        // the component.
        engine::Handle<SettingToggle> self(this);
        toggle->onValueChanged.AddListener([self](bool on) {
            if (SettingToggle* s = self.Get()) {
                s->value = on;
                s->ProceedNewValue();
            }
        });
    } else {
        engine::LogError("Not toggle component found on this object {}", GetGameObject().Name());
    }
    LoadValue();
}

void SettingToggle::LoadValue() {
    if (saveValue) {
        engine::PrefStore& prefs = GetWorld().Prefs();
        const std::string key = Key();
        const std::string everSave = key + std::string(kEverSaveSuffix);
        if (prefs.HasKey(everSave)) {
            // Presence is the state: with the marker stored and the key missing, the setting loads
            // as off.
            value = prefs.HasKey(key);
        } else {
            if (value) prefs.SetString(key, "");
            prefs.SetString(everSave, "");
        }
    }
    // The switch shows the loaded state, not the scene's default.
    if (engine::Toggle* toggle = _myToggle.Get()) toggle->SetIsOnWithoutNotify(value);
    UpdateSimilar();
    onChange.Invoke(value);
}

void SettingToggle::SetNewValue(engine::Toggle& toggle) {
    value = toggle.IsOn();
    ProceedNewValue();
}

void SettingToggle::ProceedNewValue() {
    UpdateSimilar();
    if (saveValue) {
        engine::PrefStore& prefs = GetWorld().Prefs();
        if (value)
            prefs.SetString(Key(), "");
        else
            prefs.DeleteKey(Key());
    }
    onChange.Invoke(value);
}

// Twins are set through UpdateFromOutside, which neither mirrors nor raises onChange, so two twins
// can't bounce a value between them.
void SettingToggle::UpdateSimilar() {
    for (SettingToggle* other : GetWorld().FindObjectsOfType<SettingToggle>())
        if (other != this && other->saveKey == saveKey) other->UpdateFromOutside(value);
}

void SettingToggle::UpdateFromOutside(bool newValue) {
    value = newValue;
    if (engine::Toggle* toggle = _myToggle.Get()) toggle->SetIsOnWithoutNotify(newValue);
}

}  // namespace game
