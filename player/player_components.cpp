/*
 * Enters the cell and drop-zone components in the engine's component registry, each under a string
 * name. The names are literals separate from the C++ types: renaming a class leaves its registered
 * name as it was, and code that looks a component up by name depends on that string.
 */
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"
#include "player/hand/player_cell.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/cell_isolation.hpp"
#include "player/inventory/factory_cell.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "player/inventory/inventory_drop_zone.hpp"
#include "player/inventory/view_cell_count_write.hpp"

namespace game {
void RegisterPlayerComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<Inventory::CellAction>("CellAction");
    ComponentTypes::Register<Inventory::InteractiveCell>("InteractiveCell");
    ComponentTypes::Register<Inventory::ViewCellCountWrite>("ViewCellCountWrite");
    ComponentTypes::Register<Inventory::FactoryCell>("FactoryCell");
    ComponentTypes::Register<Inventory::CellIsolation>("CellIsolation");
    ComponentTypes::Register<InventoryDropZone>("InventoryDropZone");
    ComponentTypes::Register<Inventory::PlayerCell>("PlayerCell");
}
}  // namespace game
