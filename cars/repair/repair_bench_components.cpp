/*
 * Registers RepairCell with the engine's component types under the name "RepairCell".
 */
#include "cars/repair/repair_cell.hpp"
#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterRepairBenchComponents() { engine::ComponentTypes::Register<RepairCell>("RepairCell"); }
}  // namespace game
