/*
 * Makes the repair window components creatable by type name from scene data, and gives buttons in
 * that data named messages to call on them. The strings are the only link between the two: the
 * compiler can't check them, so a name changed here must change in the scenes and templates too.
 */
#include "cars/repair/shop_cell.hpp"
#include "cars/repair/ui_car_repair.hpp"
#include "cars/repair/ui_shop.hpp"
#include "cars/repair/ui_warehouse.hpp"
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterRepairWindowsComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<UICarRepair>("UICarRepair");
    ComponentTypes::Register<UIShop>("UIShop");
    ComponentTypes::Register<ShopCell>("ShopCell");
    ComponentTypes::Register<UIWarehouse>("UIWarehouse");
    // Bound to the shop's category tabs in the scene.
    MessageRegistry::Register<UIShop>("SelectBody", &UIShop::SelectBody);
    MessageRegistry::Register<UIShop>("SelectGear", &UIShop::SelectGear);
    MessageRegistry::Register<UIShop>("SelectEngine", &UIShop::SelectEngine);
    MessageRegistry::Register<UIWarehouse>("CloseWindow", &UIWarehouse::CloseWindow);
}
}  // namespace game
