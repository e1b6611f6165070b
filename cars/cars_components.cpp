/*
 * Ties the car components to the names by which data refers to them, and links the bolt's
 * animation event to its handler. It has to run before anything looks these names up.
 */
#include "cars/catalogue/detail_notification_manager.hpp"
#include "cars/catalogue/inventory_manager.hpp"
#include "cars/owned/engine_start_guard.hpp"
#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/bolt.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/repair_installer.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterCarsComponents() {
    using engine::ComponentTypes;
    // The strings are data, not labels: car templates give "Bolt", "DetailView" and "CarSelector"
    // as component types, so changing one here without the templates breaks the match.
    ComponentTypes::Register<Bolt>("Bolt");
    ComponentTypes::Register<DetailView>("DetailView");
    ComponentTypes::Register<CarSelector>("CarSelector");
    ComponentTypes::Register<OwnedCarComponent>("OwnedCarComponent");
    ComponentTypes::Register<EngineStartGuard>("EngineStartGuard");
    ComponentTypes::Register<InventoryManager>("InventoryManager");
    ComponentTypes::Register<DetailNotificationManager>("DetailNotificationManager");
    ComponentTypes::Register<LoadCarOrder>("LoadCarOrder");
    ComponentTypes::Register<RepairInstaller>("RepairInstaller");
    // The end event of the bolt's unscrew animation.
    engine::MessageRegistry::Register<Bolt>("OnUnscrewFinished", &Bolt::OnUnscrewFinished);
}
}  // namespace game
