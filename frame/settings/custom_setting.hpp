#pragma once
// Base of the persisted settings widgets of the settings screen.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class CustomSetting : public engine::Component {
public:
    /// Runs InitializeConfig.
    void Start() override { InitializeConfig(); }

    virtual void InitializeConfig() { LoadValue(); }
    virtual void LoadValue() {}
    virtual void SetNewValue() {}
    /// Brings the other widgets of the same setting (same saveKey) in line.
    virtual void UpdateSimilar() {}

    static void Describe(engine::TypeBuilder<CustomSetting>& t) {
        t.Field("saveKey", &CustomSetting::saveKey);
        t.Field("saveValue", &CustomSetting::saveValue);
    }

    /// Shared by the widgets that show the same setting.
    std::string saveKey;
    /// Whether the value is kept in the preference store.
    bool saveValue = true;
};

}  // namespace game
