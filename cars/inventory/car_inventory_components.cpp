#include "cars/inventory/view_inventory.hpp"
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterCarInventoryComponents() { engine::ComponentTypes::Register<ViewInventory>("ViewInventory"); }
}  // namespace game
