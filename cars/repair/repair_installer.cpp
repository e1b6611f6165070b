#include "cars/repair/repair_installer.hpp"

#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/car_cell.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/part_strip.hpp"
#include "cars/repair/repair_car.hpp"
#include "cars/repair/repair_precenter.hpp"
#include "cars/repair/repair_view.hpp"
#include "cars/warehouse/ware_inventory.hpp"
#include "engine/di/di_container.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/wallet/coins.hpp"

namespace game {

void RepairInstaller::InstallBindings(engine::DiContainer& container) {
    // 1. The scene's own components, each as the single instance of its type.
    if (Coins* c = coin.Get()) container.Bind<Coins>().FromInstance(c);
    if (PriorityDisplay* d = display.Get()) container.Bind<PriorityDisplay>().FromInstance(d);
    if (LoadCarOrder* loader = carLoader.Get()) container.Bind<LoadCarOrder>().FromInstance(loader);
    if (CameraRepairSelect* c = cam.Get()) container.Bind<CameraRepairSelect>().FromInstance(c);
    else container.Bind<CameraRepairSelect>().FromComponentInHierarchy();
    if (RepairView* v = view.Get()) container.Bind<RepairView>().FromInstance(v);
    else container.Bind<RepairView>().FromComponentInHierarchy();
    if (ViewInventory* strip = viewInventory.Get()) {
        container.Bind<ViewInventory>().FromInstance(strip);
        container.Bind<IRepairStrip>().FromInstance(std::make_shared<ViewInventoryStrip>(strip));
    }

    // 2. The warehouse of loose parts, found in the scene (inactive included) and made at once.
    container.BindInterfacesAndSelfTo<WareInventory, IWarehouseStore>().FromComponentInHierarchy(true).NonLazy();

    // 3. The plain objects, under their own type and every interface they
    //    implement, so the container initializes and disposes them with the scene.
    container.BindInterfacesAndSelfTo<RepairCar, INotifCheck, engine::IInitializable, engine::IDisposable>()
        .AsSingle();
    container.BindInterfacesAndSelfTo<RepairPrecenter, engine::IInitializable, engine::IDisposable>().AsSingle();
    container.BindInterfacesAndSelfTo<CarCell, engine::IInitializable, engine::IDisposable>().AsSingle();
}

void RepairInstaller::Describe(engine::TypeBuilder<RepairInstaller>& t) {
    t.Field("viewInventory", &RepairInstaller::viewInventory);
    t.Field("carLoader", &RepairInstaller::carLoader);
    t.Field("cam", &RepairInstaller::cam);
    t.Field("view", &RepairInstaller::view);
    t.Field("display", &RepairInstaller::display);
    t.Field("coin", &RepairInstaller::coin);
}

}  // namespace game
