/*
 * Fills the scene's dependency container with what order play needs. Components already living in
 * the scene go in as instances: a handle that is set wins, and an unset one is either left to the
 * container's hierarchy lookup or searched for here, depending on whether the scene may lack it.
 * The catalogue is loaded and bound as an instance, while the accepted orders and the presenter
 * become single shared objects of the container.
 */
#include "orders/presenter/order_installer.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "driving/player/first_person_player.hpp"
#include "engine/core/world.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "orders/board/orders_model.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/presenter/activate_order.hpp"

namespace game {

namespace {
// An unset handle still produces a binding here, so this form suits components the scene must
// contain; BindIfFound is for those that may be missing.
template <typename T>
void BindScene(engine::DiContainer& container, const engine::Handle<T>& set) {
    if (T* instance = set.Get()) container.Bind<T>().FromInstance(instance);
    else container.Bind<T>().FromComponentInHierarchy();
}

/// `set`, else the first T of `scene` (inactive ones included); nothing bound when there is none.
template <typename T>
void BindIfFound(engine::DiContainer& container, const engine::Handle<T>& set, engine::World& world,
                 const engine::Scene& scene) {
    T* instance = set.Get();
    if (!instance) {
        // The search covers the whole world, so matches from other scenes are skipped; otherwise a
        // player belonging to another loaded scene could be bound here.
        for (T* found : world.FindObjectsOfType<T>(true)) {
            if (found->GetGameObject().GetScene() != scene) continue;
            instance = found;
            break;
        }
    }
    if (instance) container.Bind<T>().FromInstance(instance);
}
}  // namespace

void OrderInstaller::Describe(engine::TypeBuilder<OrderInstaller>& t) {
    t.Field("level", &OrderInstaller::level);
    t.Field("coins", &OrderInstaller::coins);
    t.Field("display", &OrderInstaller::display);
    t.Field("elevatorManager", &OrderInstaller::elevatorManager);
    t.Field("ordersModel", &OrderInstaller::ordersModel);
    t.Field("player", &OrderInstaller::player);
    t.Field("playerInterface", &OrderInstaller::playerInterface);
    t.Field("viewInventory", &OrderInstaller::viewInventory);
}

void OrderInstaller::InstallBindings(engine::DiContainer& container) {
    if (ViewInventory* inventory = viewInventory.Get()) container.Bind<ViewInventory>().FromInstance(inventory);
    const engine::Scene scene = GetGameObject().GetScene();
    BindIfFound(container, player, GetWorld(), scene);
    BindIfFound(container, playerInterface, GetWorld(), scene);
    BindScene(container, level);
    BindScene(container, coins);
    BindScene(container, display);
    BindScene(container, elevatorManager);
    // The catalogue is loaded while bindings are installed, and everything that asks for it shares
    // this one instance.
    container.Bind<OrdersModel>().FromInstance(OrdersModel::Load(GetWorld().GetContent(), ordersModel));
    container.Bind<ActiveOrders>().AsSingle();
    // The lift station and the lift-zone repair reach the presenter as IStationOrders.
    container.BindInterfacesAndSelfTo<ActivateOrder, engine::IInitializable, engine::IDisposable, IStationOrders>()
        .AsSingle();
}

}  // namespace game
