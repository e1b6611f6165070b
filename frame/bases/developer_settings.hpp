#pragma once
// Switches for the authors' debug aids (content: resources/DeveloperSettings.json).
// The shipped file keeps them off, so no player can trigger a debug key.
#include <string_view>

#include "engine/reflect/type_description.hpp"

namespace engine {
class World;
}

namespace game {

struct DeveloperSettings {
    static constexpr std::string_view kAssetName = "DeveloperSettings";

    /// Debug keys (L removes tagged objects, the world save's L) only work when set.
    bool DeveloperMode = false;

    /// False when the asset is absent.
    static bool IsDeveloperMode(engine::World& world);

    static void Describe(engine::TypeBuilder<DeveloperSettings>& t) {
        t.Field("DeveloperMode", &DeveloperSettings::DeveloperMode);
    }
};

}  // namespace game
