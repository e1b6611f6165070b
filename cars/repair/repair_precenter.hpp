#pragma once
// The repair scene's presenter: opens and wires the three windows (repair,
// shop, warehouse), fills the shop for the current order and pays for bought
// parts, switches the car's model layers, keeps the status sign and broken
// counter up to date on every part change, closes the scene with the done
// flag and, after a done close, moves the parts left in the strip to the
// warehouse. A plain object made by the scene's container.
#include <memory>
#include <vector>

#include "cars/repair/repair_links.hpp"
#include "cars/repair/select_notif_check.hpp"
#include "engine/core/handle.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"

namespace game {

class CarSelector;
class Coins;
class DetailView;
class PriorityDisplay;
class ShopCell;
class UICarRepair;
class UIShop;
class UIWarehouse;

class RepairPrecenter : public engine::IInitializable, public engine::IDisposable, public engine::IInjectable {
public:
    /// What a purchase came to.
    /// Refused: paid, but the strip did not take the part, so the money was returned.
    enum class PayResult { Bought, NoMoney, StripFull, NoStrip, Refused };

    RepairPrecenter() = default;
    RepairPrecenter(const RepairPrecenter&) = delete;
    RepairPrecenter& operator=(const RepairPrecenter&) = delete;
    ~RepairPrecenter() override;

    /// Takes the display, the wallet, the bolt machine (as a badge source), the strip and the
    /// warehouse from the container; the display and the warehouse, when nothing binds them,
    /// from the container's scene.
    void Inject(engine::DiContainer& container) override;
    void Initialize() override;
    void Dispose() override;

    void OpenWarehouse();
    void OpenShop();
    void OpenRepairWindow();
    /// Buys the cell's part: only when the strip has room for it (else a toast and
    /// no payment) and the wallet can pay; the part goes into the strip.
    PayResult Pay(ShopCell& cell);
    /// Closes the scene with the done flag; false when no scene could be closed.
    bool ExitRepair();
    void SelectLayer(engine::Handle<CarSelector> selector) { _selector = selector; }
    /// Runs the layer wiring again (the car arrived after Initialize).
    void OnSelectorReady() { WireLayers(); }

    /// The sign of the car's parts: walked in order, the first broken part gives
    /// 2 (breaks), the first part not fitted 1 (sets); none of them 0 (done).
    static int StatusSign(const std::vector<engine::Handle<DetailView>>& parts);

    // Collaborators, for the scene's container and for tests.
    void SetDisplay(PriorityDisplay* display);
    void SetCoins(Coins* coins);
    void SetBoltSource(INotifCheck* car) { _car = car; }
    void SetStrip(IRepairStrip* strip) { _inventory = strip; }
    void SetWarehouse(IWarehouseStore* warehouse) { _warehouse = warehouse; }

    UICarRepair* CarUI() const;
    UIShop* ShopUI() const;
    UIWarehouse* WarehouseUI() const;

private:
    void OnCheck();
    void WireLayers();
    void ShowLayers(bool main, bool mid, bool end);
    void OnLayerMain();
    void OnLayerMid();
    void OnLayerEnd();
    void OnHelp();
    void OnExit();
    void OnSceneClosed(AdaptiveSceneController::SceneResult result);

    engine::Handle<PriorityDisplay> _display;
    engine::Handle<Coins> _coins;
    /// The bolt machine: a plain object of the same container, which outlives this presenter's use of it.
    INotifCheck* _car = nullptr;
    IRepairStrip* _inventory = nullptr;
    IWarehouseStore* _warehouse = nullptr;
    engine::Handle<UIShop> _shopUI;
    engine::Handle<UICarRepair> _carUI;
    engine::Handle<UIWarehouse> _warehouseUI;
    engine::Handle<CarSelector> _selector;
    engine::Subscription _onCheck;
    engine::Subscription _sceneClosed;
};

}  // namespace game
