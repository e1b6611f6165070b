/*
 * Registers the WareInventory component type with the engine under that same name.
 */
#include "cars/warehouse/ware_inventory.hpp"
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterCarWarehouseComponents() { engine::ComponentTypes::Register<WareInventory>("WareInventory"); }
}  // namespace game
