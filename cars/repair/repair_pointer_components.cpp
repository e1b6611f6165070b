/*
 * Makes the repair scene's pointer, view and camera mover known to the engine by the names scene
 * data gives, and ties three tutorial messages to methods of the view.
 */
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/raycast_car_repair.hpp"
#include "cars/repair/repair_view.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterRepairPointerComponents() {
    using engine::ComponentTypes;
    ComponentTypes::Register<RaycastCarRepair>("RaycastCarRepair");
    ComponentTypes::Register<RepairView>("RepairView");
    ComponentTypes::Register<CameraRepairSelect>("CameraRepairSelect");
    // Buttons of the shop tutorial panel.
    engine::MessageRegistry::Register<RepairView>("StartShopTutorial", &RepairView::StartShopTutorial);
    // The extra type argument is the message's payload: the handler takes one int, the index of
    // the shop cell to focus.
    engine::MessageRegistry::Register<RepairView, int>("StartShopTutorialBTN", &RepairView::StartShopTutorialBTN);
    engine::MessageRegistry::Register<RepairView>("EndShopTutorial", &RepairView::EndShopTutorial);
}
}  // namespace game
