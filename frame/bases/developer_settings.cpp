#include "frame/bases/developer_settings.hpp"

#include <string>

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {

bool DeveloperSettings::IsDeveloperMode(engine::World& world) {
    engine::Content& content = world.GetContent();
    // Absent is the normal case for a player build: no error for it.
    if (!content.Exists("resources/" + std::string(kAssetName) + ".json")) return false;
    const auto settings = content.Load<DeveloperSettings>(kAssetName);
    return settings && settings->DeveloperMode;
}

}  // namespace game
