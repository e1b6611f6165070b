#pragma once
// The garage's presenter of the order work: wires the main order window, the
// windows it opens, the order board, the lifts and the additive repair and
// tuning scenes, and carries an order through its life: accepted onto a free
// lift, sent into the repair scene, paid and removed on a done close, rebuilt
// from its saved part states on a close that is not done, or rejected for its
// penalty. Made by the garage scene's container; lives as long as that scene.
//
// Each visit remembers the lift whose car went into the scene, so a close
// pays, lowers and rebuilds only that lift: never the lift the crosshair
// selected last, never a lift for a tuning close, never a tuning car.
//
// While an additive scene is open the garage's order windows, its in-game
// interface and the walking player are hidden; the close brings back each of
// them that was shown before, so a player sitting in his car stays in it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/routine/task.hpp"
#include "frame/interface/hidden_objects.hpp"
#include "frame/interface/i_windows.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "cars/repair/select_notif_check.hpp"
#include "orders/station/station_links.hpp"

namespace engine {
class DiContainer;
class World;
class GameObject;
}  // namespace engine

namespace game {

class PriorityDisplay;
class ElevatorManager;
class Elevator;
class ActiveOrders;
class OrdersModel;
class Level;
class Coins;
class FirstPersonPlayer;
class UIManager;
class UIButtonNewOrders;
class UIOrderCell;
class UIOrders;
struct Order;

class ActivateOrder final : public engine::IInitializable,
                            public engine::IDisposable,
                            public IStationOrders,
                            public INotifCheck {
public:
    static constexpr const char* kRepairScene = "Repair";
    static constexpr const char* kTuningScene = "TuningScene";

    /// What the presenter sent into the open additive scene.
    enum class VisitKind { None, Repair, Tuning, Station };

    static std::unique_ptr<ActivateOrder> Create(engine::DiContainer& container);
    ActivateOrder(engine::World& world, PriorityDisplay* display, ElevatorManager* elevator, ActiveOrders* orders,
                  OrdersModel* ordersModel, Level* level, Coins* coins, FirstPersonPlayer* player,
                  UIManager* playerInterface = nullptr);
    ~ActivateOrder() override;

    void Initialize() override;
    void Dispose() override;

    void AcceptOrder(UIOrderCell* cell);
    /// Fire-and-forget; refused (the reason shown) when the money does not cover the penalty.
    void RejectOrder(UIOrderCell* cell);
    void SelectID(int id);
    void SelectTuningElevator();
    void RepairOrder();
    void TuningOrder();
    /// The handlers of the additive scene controller's close events.
    void LoadScene(AdaptiveSceneController::SceneResult result);
    void LoadSceneAfterTuning(AdaptiveSceneController::SceneResult result);
    /// Pays and removes the catalogue order of lift `elevatorId`, lowers it and removes its car.
    engine::Task<void> FinaleOrder(int elevatorId);
    /// The lift station and the lift-zone repair call this just before they open
    /// an additive scene themselves with the car of lift `elevatorId`: the close
    /// of that visit then applies to that lift alone.
    void StartRepairOnElevator(int elevatorId) override;
    /// The load callback of the additive scenes.
    void LoadAddScene(const SendAddScene& data);

    /// Raised when IsNotif may have changed.
    engine::Event<>& NotifCheck() override { return _notifCheck; }
    /// The board has room for another order.
    bool IsNotif() const override;

    int SelectElevatorId() const { return _selectElevatorId; }
    VisitKind CurrentVisit() const { return _visitKind; }
    int VisitElevatorId() const { return _visitElevatorId; }
    UIButtonNewOrders* MainWindow() const;
    UIOrders* Board() const;

    /// Shown when a rejection is refused for want of money.
    TranslatableString NotEnoughForPenalty;

private:
    /// Steps shared by both visits: the guard, the main window, the platform up, the money saved.
    /// False when the visit stops (a visit under way, or the lift gone).
    engine::Task<bool> RaiseForVisit(int id);
    engine::Task<void> RepairVisit();
    engine::Task<void> TuningVisit();
    engine::Task<void> Reject(std::shared_ptr<const Order> order, engine::Handle<UIOrderCell> cell);
    engine::Task<void> AfterClose(AdaptiveSceneController::SceneResult result, VisitKind kind, int elevatorId);
    engine::Task<void> AfterTuningClose(AdaptiveSceneController::SceneResult result, VisitKind kind);
    void Run(engine::Task<void> task);
    IWindows* OpenWindow(const char* title);
    void OpenMain();
    /// False: hides the switcher's, the interface's and the player's objects that are shown,
    /// and remembers them. True: shows again what the last hiding hid.
    void ShowSceneObjects(bool shown);
    void RaiseNotif();
    Elevator* Lift(int id) const;

    engine::World& _world;
    engine::Handle<PriorityDisplay> _display;
    engine::Handle<ElevatorManager> _elevator;
    ActiveOrders* _orders;
    OrdersModel* _ordersmodel;
    engine::Handle<Level> _level;
    engine::Handle<Coins> _coins;
    engine::Handle<FirstPersonPlayer> _player;
    engine::Handle<UIManager> _playerInterface;
    HiddenObjects _hiddenForScene;
    engine::Handle<UIButtonNewOrders> _newOrdersUI;
    engine::Handle<IWindows> _warehouseUI;
    engine::Handle<IWindows> _uiTuningShop;
    engine::Handle<IWindows> _deliveryPanel;
    engine::Handle<IWindows> _pickupOrdersPanel;
    engine::Handle<IWindows> _warehouseTuningPanel;
    engine::Handle<IWindows> _ordersScreen;
    int _selectElevatorId = 0;
    bool _block3 = false;
    bool _block2 = false;
    bool _block = false;
    VisitKind _visitKind = VisitKind::None;
    int _visitElevatorId = -1;
    bool _disposed = false;
    engine::Event<> _notifCheck;
    /// Callbacks handed to buttons and the scene controller hold this weakly: a call after the presenter is gone does nothing.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
    engine::CancellationTokenSource _cancel;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
