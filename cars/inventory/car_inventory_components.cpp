/*
 * Registers the car-part view components with the engine's component table. Each is entered under
 * a string equal to its class name; renaming a class does not change that string, so the two must
 * be kept in step by hand.
 */
#include "cars/inventory/cells/view_cell_notif_inventory.hpp"
#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/cells/warehouse_cell_view.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterCarInventoryComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<ViewInventory>("ViewInventory");
    ComponentTypes::Register<ViewCellNotifRepair>("ViewCellNotifRepair");
    ComponentTypes::Register<ViewCellNotifInventory>("ViewCellNotifInventory");
    ComponentTypes::Register<WarehouseCellView>("WarehouseCellView");
}
}  // namespace game
