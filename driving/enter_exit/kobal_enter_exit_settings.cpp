/*
 * Fills one shared settings object on the first request and returns that same object from then on.
 */
#include "driving/enter_exit/kobal_enter_exit_settings.hpp"

#include <optional>
#include <string>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {

namespace {
engine::ResettableStatic<std::optional<Kobal_EnterExitSettings>> gSettings;
}

Kobal_EnterExitSettings& Kobal_EnterExitSettings::Get() {
    if (gSettings->has_value()) return **gSettings;
    // The defaults go in before the load is tried, so each failure below still returns usable
    // values, such as a speed limit of 20, and later calls do not try again.
    gSettings->emplace();
    engine::World* world = engine::World::Current();
    if (!world || !world->GetContent().Exists("resources/" + std::string(kAssetName) + ".json")) {
        engine::LogWarning("{} not found: getting in and out uses the built-in settings", kAssetName);
        return **gSettings;
    }
    if (auto loaded = world->GetContent().Load<Kobal_EnterExitSettings>(kAssetName)) **gSettings = *loaded;
    return **gSettings;
}

}  // namespace game
