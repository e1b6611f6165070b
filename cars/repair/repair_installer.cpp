#include "cars/repair/repair_installer.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/di/di_container.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/coins.hpp"

namespace game {

void RepairInstaller::InstallBindings(engine::DiContainer& container) {
    // 1. The scene's own components, each as the single instance of its type.
    if (Coins* c = coin.Get()) container.Bind<Coins>().FromInstance(c);
    if (PriorityDisplay* d = display.Get()) container.Bind<PriorityDisplay>().FromInstance(d);
    if (LoadCarOrder* loader = carLoader.Get()) container.Bind<LoadCarOrder>().FromInstance(loader);
    // cam: CameraRepairSelect (the pointer's work binds it here).
    // view: RepairView (the pointer's work binds it here).
    if (ViewInventory* strip = viewInventory.Get()) container.Bind<ViewInventory>().FromInstance(strip);

    // 2. The warehouse of loose parts, found in the scene (inactive included) and made at once.
    // WareInventory: FromComponentInHierarchy(true).NonLazy() (the bench's work binds it here).

    // 3. The plain objects, under their own type and every interface they
    //    implement, so the container initializes and disposes them with the scene.
    // RepairCar (the pointer's work binds it here).
    // RepairPrecenter (the presenter's work binds it here).
    // CarCell (the bench's work binds it here).
}

void RepairInstaller::Describe(engine::TypeBuilder<RepairInstaller>& t) {
    t.Field("viewInventory", &RepairInstaller::viewInventory);
    t.Field("carLoader", &RepairInstaller::carLoader);
    t.Field("display", &RepairInstaller::display);
    t.Field("coin", &RepairInstaller::coin);
}

}  // namespace game
