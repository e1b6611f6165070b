#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Hides its object on the platforms it is not available on, when created.
class HideOnPlatform final : public engine::Component {
public:
    /// Editor runs only; the built game never reads it.
    bool AvailableInEditor = true;
    bool AvailableOnDesktop = true;
    bool AvailableOnAndroid = true;
    bool AvailableOnIOS = true;
    /// Hide by scaling to zero (the object stays active, its scripts keep
    /// running) instead of deactivating it.
    bool HideWithScale = false;

    void Awake() override;
    bool IsAvailable() const;

    static void Describe(engine::TypeBuilder<HideOnPlatform>& t) {
        t.Field("AvailableInEditor", &HideOnPlatform::AvailableInEditor);
        t.Field("AvailableOnDesktop", &HideOnPlatform::AvailableOnDesktop);
        t.Field("AvailableOnAndroid", &HideOnPlatform::AvailableOnAndroid);
        t.Field("AvailableOnIOS", &HideOnPlatform::AvailableOnIOS);
        t.Field("HideWithScale", &HideOnPlatform::HideWithScale);
    }
};

}  // namespace game
