#include "orders/presenter/order_installer.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "driving/player/first_person_player.hpp"
#include "engine/core/world.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "orders/board/orders_model.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/presenter/activate_order.hpp"

namespace game {

namespace {
template <typename T>
void BindScene(engine::DiContainer& container, const engine::Handle<T>& set) {
    if (T* instance = set.Get()) container.Bind<T>().FromInstance(instance);
    else container.Bind<T>().FromComponentInHierarchy();
}
}  // namespace

void OrderInstaller::Describe(engine::TypeBuilder<OrderInstaller>& t) {
    t.Field("level", &OrderInstaller::level);
    t.Field("coins", &OrderInstaller::coins);
    t.Field("display", &OrderInstaller::display);
    t.Field("elevatorManager", &OrderInstaller::elevatorManager);
    t.Field("ordersModel", &OrderInstaller::ordersModel);
    t.Field("player", &OrderInstaller::player);
    t.Field("viewInventory", &OrderInstaller::viewInventory);
}

void OrderInstaller::InstallBindings(engine::DiContainer& container) {
    if (ViewInventory* inventory = viewInventory.Get()) container.Bind<ViewInventory>().FromInstance(inventory);
    if (FirstPersonPlayer* walker = player.Get()) container.Bind<FirstPersonPlayer>().FromInstance(walker);
    BindScene(container, level);
    BindScene(container, coins);
    BindScene(container, display);
    BindScene(container, elevatorManager);
    container.Bind<OrdersModel>().FromInstance(OrdersModel::Load(GetWorld().GetContent(), ordersModel));
    container.Bind<ActiveOrders>().AsSingle();
    container.BindInterfacesAndSelfTo<ActivateOrder, engine::IInitializable, engine::IDisposable>().AsSingle();
}

}  // namespace game
