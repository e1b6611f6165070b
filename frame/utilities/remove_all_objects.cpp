/*
 * Polls the L key each frame and, in developer mode, destroys the objects carrying the configured
 * tag. RemoveTagged can also be called directly, which bypasses both the key and the mode check.
 */
#include "frame/utilities/remove_all_objects.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/developer_settings.hpp"

namespace game {

void RemoveAllObjects::Update() {
    engine::World& world = GetWorld();
    // The key is tested first, so the settings are consulted only on a press.
    if (!world.Input().GetKeyDown(engine::Key::L)) return;
    if (!DeveloperSettings::IsDeveloperMode(world)) return;
    RemoveTagged();
}

int RemoveAllObjects::RemoveTagged() {
    if (targetTag.empty()) {
        engine::LogError("Тег не указан!");
        return 0;
    }
    engine::World& world = GetWorld();
    const std::vector<engine::GameObject*> tagged = world.FindGameObjectsWithTag(targetTag);
    for (engine::GameObject* go : tagged) world.Destroy(go);
    engine::LogInfo("Удалено {} объектов с тегом '{}'.", tagged.size(), targetTag);
    return static_cast<int>(tagged.size());
}

}  // namespace game
