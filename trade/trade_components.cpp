/*
 * Registers the showroom and spawn zone component classes with the engine's ComponentTypes, each
 * under a string equal to its class name.
 */
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"
#include "trade/showroom/showroom_rotator.hpp"
#include "trade/spawn/spawn_zone.hpp"
#include "trade/spawn/spawn_zone_manager.hpp"

namespace game {
void RegisterTradeComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<ShowroomRotator>("ShowroomRotator");
    ComponentTypes::Register<SpawnZone>("SpawnZone");
    ComponentTypes::Register<SpawnZoneManager>("SpawnZoneManager");
}
}  // namespace game
