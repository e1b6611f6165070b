#pragma once
// A persisted on/off setting. Stored under the name of its object: the key is
// present while on (its value is always empty), and name + "EverSave" is
// present once the scene's default has been stored, so later runs read the
// store even when the scene default changes.
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_event.hpp"
#include "frame/settings/custom_setting.hpp"

namespace game {

class SettingToggle final : public CustomSetting {
public:
    static constexpr std::string_view kEverSaveSuffix = "EverSave";

    void InitializeConfig() override;
    void LoadValue() override;
    void UpdateSimilar() override;

    using CustomSetting::SetNewValue;
    /// Takes the given toggle's state and applies it.
    void SetNewValue(engine::Toggle& toggle);
    /// Sets the value and the toggle's look; raises nothing.
    void UpdateFromOutside(bool newValue);
    /// Applies `value`: mirrors, stores, then onChange.
    void ProceedNewValue();

    bool Value() const { return value; }

    static void Describe(engine::TypeBuilder<SettingToggle>& t) {
        t.Base<CustomSetting>();
        t.Field("onChange", &SettingToggle::onChange);
        t.Field("value", &SettingToggle::value);
    }

    engine::UiEvent<bool> onChange;
    /// The scene value is the setting's default.
    bool value = false;

private:
    std::string Key() const;
    engine::Handle<engine::Toggle> _myToggle;
};

}  // namespace game
