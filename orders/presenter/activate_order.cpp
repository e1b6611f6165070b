/*
 * Carries orders through the garage: a card is accepted onto a free lift, the platform rises for a
 * visit in an added scene, and the scene's result decides whether the order is paid or the car
 * refreshed. Initialize opens the windows and connects buttons, board, lifts and scene controller;
 * after that work arrives as events, and longer steps run as tasks under one cancel token.
 * _visitKind and _visitElevatorId carry a visit from its start to its close, and the block flags
 * stop a step from overlapping itself. Dispose disconnects everything and ends running tasks.
 */
#include "orders/presenter/activate_order.hpp"

#include <functional>
#include <initializer_list>

#include "cars/repair/ui_warehouse.hpp"
#include "driving/player/first_person_player.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/persistence/prefs_sync.hpp"
#include "frame/scene_flow/order_saves.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/level.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "orders/board/orders_model.hpp"
#include "orders/board/ui_button_new_orders.hpp"
#include "orders/board/ui_orders.hpp"
#include "orders/lifts/elevator_manager.hpp"
#include "orders/model/part_state_key.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"
#include "tuning/windows/tuning_windows.hpp"

namespace game {

namespace {

// A button's click calls `action` while the presenter lives.
void Wire(engine::Button* button, const std::weak_ptr<int>& life, std::function<void()> action) {
    // A missing button is skipped, so callers may log its absence and still call this.
    if (!button) return;
    // The listener stays on the button after the presenter is gone. It holds the life token
    // weakly, so once Dispose resets the token, lock() gives null and the action with its captured
    // `this` is not run.
    button->onClick.AddListener([life, action = std::move(action)] {
        if (life.lock()) action();
    });
}

// The result has three states: no value, true and false. Testing `result` alone would take a
// contained false for success.
std::string ResultText(AdaptiveSceneController::SceneResult result) {
    if (!result) return "null";
    return *result ? "True" : "False";
}

}  // namespace

// The player and the interface are looked up with TryResolve because they may be absent; only
// ShowSceneObjects uses them, and it passes null on for a missing one.
std::unique_ptr<ActivateOrder> ActivateOrder::Create(engine::DiContainer& container) {
    return std::make_unique<ActivateOrder>(
        container.GetWorld(), container.Resolve<PriorityDisplay>(), container.Resolve<ElevatorManager>(),
        container.Resolve<ActiveOrders>(), container.Resolve<OrdersModel>(), container.Resolve<Level>(),
        container.Resolve<Coins>(), container.TryResolve<FirstPersonPlayer>(), container.TryResolve<UIManager>());
}

// Stores its partners and prepares the penalty message; no window is opened and no event connected
// until Initialize.
ActivateOrder::ActivateOrder(engine::World& world, PriorityDisplay* display, ElevatorManager* elevator,
                             ActiveOrders* orders, OrdersModel* ordersModel, Level* level, Coins* coins,
                             FirstPersonPlayer* player, UIManager* playerInterface)
    : _world(world),
      _display(display),
      _elevator(elevator),
      _orders(orders),
      _ordersmodel(ordersModel),
      _level(level),
      _coins(coins),
      _player(player),
      _playerInterface(playerInterface) {
    NotEnoughForPenalty.TranslateFromString("Not enough money to pay the penalty for refusing the order");
    NotEnoughForPenalty.SetTranslation("ru", "Не хватает денег на штраф за отказ от заказа");
}

// A running task uses this object, so tasks are cancelled here when Dispose has not already done
// it.
ActivateOrder::~ActivateOrder() {
    if (!_disposed) _cancel.Cancel();
}

// Opening is also how the window comes to exist. Null is returned, with a warning, when there is
// no display or no such window, so callers must allow for it.
IWindows* ActivateOrder::OpenWindow(const char* title) {
    PriorityDisplay* display = _display.Get();
    IWindows* window = display ? display->OpenWindows(title) : nullptr;
    if (!window) engine::LogWarning("ActivateOrder: the window '{}' is missing", title);
    return window;
}

// The common way back after a visit or a closed window; it does nothing once the main window or
// the display is gone.
void ActivateOrder::OpenMain() {
    if (UIButtonNewOrders* main = _newOrdersUI.Get()) {
        if (PriorityDisplay* display = _display.Get()) display->OpenWindows(main);
    }
}

UIButtonNewOrders* ActivateOrder::MainWindow() const { return _newOrdersUI.Get(); }

// Looked up through the handle at each call, so a screen that is gone, or of another type, gives
// null.
UIOrders* ActivateOrder::Board() const {
    auto* screen = dynamic_cast<UIOrdersScreen*>(_ordersScreen.Get());
    return screen ? screen->RepairOrders.Get() : nullptr;
}

// Tasks call this again after each wait instead of keeping the raw pointer, because the lift may
// be gone by then.
Elevator* ActivateOrder::Lift(int id) const {
    ElevatorManager* set = _elevator.Get();
    return set ? set->SetFreeElevatorId(id) : nullptr;
}

// All tasks share one token, so a single cancel ends them together.
void ActivateOrder::Run(engine::Task<void> task) { _world.Routines().Run(std::move(task), _cancel.Token()); }

// The windows are opened first because the wiring below needs their handles. A missing window is
// logged and the rest is still connected.
void ActivateOrder::Initialize() {
    const std::weak_ptr<int> life = _life;
    _warehouseUI = engine::Handle<IWindows>(OpenWindow("UIWarehouse"));
    _newOrdersUI = engine::Handle<UIButtonNewOrders>(dynamic_cast<UIButtonNewOrders*>(OpenWindow(UIButtonNewOrders::kTitle)));
    _uiTuningShop = engine::Handle<IWindows>(OpenWindow("UITuningShop"));
    _deliveryPanel = engine::Handle<IWindows>(OpenWindow("UIDeliveryPanel"));
    _pickupOrdersPanel = engine::Handle<IWindows>(OpenWindow("PickUpOrdersPanel"));
    _warehouseTuningPanel = engine::Handle<IWindows>(OpenWindow("WarehouseTuningPanel"));
    _ordersScreen = engine::Handle<IWindows>(OpenWindow("UIOrdersScreen"));

    // Builds a click action that holds a handle, not a pointer, so the window is checked at the
    // click rather than when the button is wired.
    auto open = [this](engine::Handle<IWindows> window) {
        return [this, window] {
            if (PriorityDisplay* display = _display.Get(); display && window) display->OpenWindows(window.Get());
        };
    };
    if (UIButtonNewOrders* main = _newOrdersUI.Get()) {
        main->Notif.Subscribe(this);
        Wire(main->Open.Get(), life, [this] {
            if (PriorityDisplay* display = _display.Get(); display && _ordersScreen) display->OpenWindows(_ordersScreen.Get());
            UIOrders* board = Board();
            ElevatorManager* set = _elevator.Get();
            // The count is read at each opening, since lifts may have been unlocked since the last
            // one.
            if (board && set) board->Show(set->GetCountElevator());
        });
        Wire(main->ShopTuning.Get(), life, open(_uiTuningShop));
        Wire(main->Delivery.Get(), life, open(_deliveryPanel));
        Wire(main->TakeDelivery.Get(), life, open(_pickupOrdersPanel));
        Wire(main->Warehouse.Get(), life, open(_warehouseTuningPanel));
        Wire(main->RepairOpen.Get(), life, [this] {
            // Uses the lift remembered last; SelectID ignores it when that lift holds no order.
            SelectID(_selectElevatorId);
            if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->OnClickExternal(2);
            engine::LogInfo("RepairOpen Click");
        });
        Wire(main->TuningButton.Get(), life, [this] { SelectTuningElevator(); });
        if (!main->WareOpen) engine::LogError("ActivateOrder: the main window has no WareOpen button");
        Wire(main->WareOpen.Get(), life, open(_warehouseUI));
    } else {
        engine::LogError("ActivateOrder: the main order window is missing; the order work has no buttons");
    }
    auto backToMain = [this] { OpenMain(); };
    // These four share the ClosableWindow type and its CloseView button; the warehouse and the
    // orders screen have close buttons of their own and are wired separately below.
    for (engine::Handle<IWindows> window : {_uiTuningShop, _deliveryPanel, _pickupOrdersPanel, _warehouseTuningPanel}) {
        auto* closable = dynamic_cast<ClosableWindow*>(window.Get());
        if (!closable || !closable->CloseView) {
            engine::LogError("ActivateOrder: a tuning window has no close button");
            continue;
        }
        Wire(closable->CloseView.Get(), life, backToMain);
    }
    if (auto* warehouse = dynamic_cast<UIWarehouse*>(_warehouseUI.Get())) {
        if (!warehouse->Close) engine::LogError("ActivateOrder: the warehouse window has no Close button");
        Wire(warehouse->Close.Get(), life, backToMain);
    }
    if (auto* screen = dynamic_cast<UIOrdersScreen*>(_ordersScreen.Get())) {
        if (!screen->CloseScreen) engine::LogError("ActivateOrder: the orders screen has no close button");
        Wire(screen->CloseScreen.Get(), life, backToMain);
    }

    if (UIOrders* board = Board()) {
        // A board made from a window template was never injected.
        board->Bind(_orders, _ordersmodel, _level.Get());
        // Events return a subscription that ends when _subscriptions is cleared, so these handlers
        // need no life token, unlike the button listeners.
        _subscriptions.push_back(board->Accept.Subscribe([this](UIOrderCell* cell) { AcceptOrder(cell); }));
        _subscriptions.push_back(board->Reject.Subscribe([this](UIOrderCell* cell) { RejectOrder(cell); }));
    } else {
        engine::LogError("ActivateOrder: the orders screen has no board; orders cannot be taken");
    }

    if (ElevatorManager* set = _elevator.Get()) {
        for (const auto& handle : set->Elevators) {
            Elevator* lift = handle.Get();
            if (!lift) continue;
            // RejectCar leads to SelectID and so starts a repair visit to that lift, while
            // SelectElevator only remembers the id for the repair button.
            _subscriptions.push_back(lift->RejectCar.Subscribe([this](int id) { SelectID(id); }));
            _subscriptions.push_back(lift->SelectElevator.Subscribe([this](int id) { _selectElevatorId = id; }));
        }
        if (UIButtonNewOrders* main = _newOrdersUI.Get())
            for (const auto& handle : set->Elevators) main->NotifElevatorSelectPointer.Subscribe(handle.Get());
        _subscriptions.push_back(set->NotifCheck().Subscribe([this] { RaiseNotif(); }));
    }
    // A repair close is dealt with by the first handler, a tuning close by both in turn.
    if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate()) {
        _subscriptions.push_back(controller->OnSceneClosed.Subscribe(
            [this](AdaptiveSceneController::SceneResult result) { LoadScene(result); }));
        _subscriptions.push_back(controller->CloseTuningSceneAction.Subscribe(
            [this](AdaptiveSceneController::SceneResult result) { LoadSceneAfterTuning(result); }));
    }
    // The windows were opened one after another to make them; the garage starts on the main one.
    OpenMain();
    RaiseNotif();
}

// A second call returns at once. The main window is opened while the handles still serve; then
// events are disconnected before the tasks are cancelled, so no event can start a new one, and
// resetting the life token silences the buttons.
void ActivateOrder::Dispose() {
    if (_disposed) return;
    OpenMain();
    _disposed = true;
    // The window outlives nothing here, but its badge must not ask a presenter that is gone.
    if (UIButtonNewOrders* main = _newOrdersUI.Get()) main->Notif.Remove(this);
    _subscriptions.clear();
    _cancel.Cancel();
    _life.reset();
}

// The badge shows while there are fewer accepted orders than counted lifts. With lifts 0 and 3
// unlocked the count is 1, so it shows at no accepted orders and goes at the first.
bool ActivateOrder::IsNotif() const {
    const ElevatorManager* set = _elevator.Get();
    return _orders && set && static_cast<int>(_orders->Orders.size()) < set->GetCountElevator();
}

void ActivateOrder::RaiseNotif() { _notifCheck.Raise(); }

// All checks come before the first change, so an acceptance that is turned down leaves card, lift
// and list as they were.
void ActivateOrder::AcceptOrder(UIOrderCell* cell) {
    ElevatorManager* set = _elevator.Get();
    Elevator* lift = set ? set->GetFreeElevatorId() : nullptr;
    if (!lift) {
        engine::LogInfo("ActivateOrder: no free lift for the order");
        return;
    }
    if (!cell || !cell->OrderView || !_orders || !_ordersmodel) return;
    // An accepted card points at its accepted copy, so a second accept of the same card stops
    // here.
    if (_orders->Contains(cell->OrderView.get())) return;
    // Each accepted order is its own copy with its own identifier, so its lift,
    // its part states and its save never mix with another accepted order.
    std::shared_ptr<const Order> accepted = _ordersmodel->Accept(*cell->OrderView);
    // The order goes on the lift before SetCar, because the car is built from the lift's current
    // order.
    lift->SetCurrentOrder(accepted);
    _orders->Orders.push_back(accepted);
    // The card must hold the copy: Reject finds the lift by the identity of this object.
    cell->OrderView = accepted;
    cell->ElevatorID = lift->Id;
    lift->SetCar(true);
    if (Level* level = _level.Get()) level->NumeratorOrder += 1;
    cell->SetButtons(false, true);
    RaiseNotif();
}

// A lift without a repair order is ignored, and the earlier selection stays.
void ActivateOrder::SelectID(int id) {
    Elevator* lift = Lift(id);
    if (!lift || !lift->CurrentOrder()) return;
    _selectElevatorId = id;
    RepairOrder();
}

void ActivateOrder::SelectTuningElevator() {
    ElevatorManager* set = _elevator.Get();
    Elevator* lift = set ? set->GetTuningElevator() : nullptr;
    if (!lift || !lift->TuningOrder()) return;
    engine::LogError("Up Elevator");
    TuningOrder();
}

// Starts the visit as a task and returns before the platform has risen.
void ActivateOrder::RepairOrder() { Run(RepairVisit()); }
void ActivateOrder::TuningOrder() { Run(TuningVisit()); }

// Brings the platform up and tells the caller whether the visit may go on. While one lift is
// rising, a second request gets false.
engine::Task<bool> ActivateOrder::RaiseForVisit(int id) {
    if (_block3) co_return false;
    _block3 = true;
    OpenMain();
    Elevator* lift = Lift(id);
    if (!lift) {
        _block3 = false;
        co_return false;
    }
    co_await lift->MoveUpWithSound();
    _block3 = false;
    // The balance is stored before the added scene opens because the close reads it back with
    // LoadData.
    if (Coins* coins = _coins.Get()) coins->SaveData();
    // The lift is looked up once more, since it may have gone during the climb.
    co_return Lift(id) != nullptr;
}

engine::Task<void> ActivateOrder::RepairVisit() {
    // Copied now, because the selection can change while the platform rises.
    const int id = _selectElevatorId;
    if (!co_await RaiseForVisit(id)) co_return;
    Elevator* lift = Lift(id);
    AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate();
    if (!lift || !controller) co_return;
    const std::weak_ptr<int> life = _life;
    SendAddScene data{std::string(), false, lift->CurrentOrder(), nullptr};
    if (controller->LoadAdaptiveScene(kRepairScene, std::move(data), false, [this, life](const SendAddScene& d) {
            if (life.lock()) LoadAddScene(d);
        })) {
        // Recorded only when the controller takes the load, so a refused load does not pass for a
        // visit.
        _visitKind = VisitKind::Repair;
        _visitElevatorId = id;
    }
}

engine::Task<void> ActivateOrder::TuningVisit() {
    const int id = ElevatorManager::kTuningLift;
    if (!co_await RaiseForVisit(id)) co_return;
    Elevator* lift = Lift(id);
    AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate();
    if (!lift || !controller) co_return;
    const std::weak_ptr<int> life = _life;
    // Carries the tuning order where a repair visit carries the repair order.
    SendAddScene data{std::string(), true, nullptr, lift->TuningOrder()};
    if (controller->LoadTuningScene(kTuningScene, std::move(data), true, [this, life](const SendAddScene& d) {
            if (life.lock()) LoadAddScene(d);
        })) {
        _visitKind = VisitKind::Tuning;
        _visitElevatorId = id;
    }
}

// Records a visit started at the station itself: no platform is moved and no scene is loaded here.
// The garage objects are hidden, and LoadScene later handles the close.
void ActivateOrder::StartRepairOnElevator(int elevatorId) {
    if (Coins* coins = _coins.Get()) coins->SaveData();
    // The close of this visit applies to this lift only: a catalogue order on
    // the lift selected earlier is neither paid nor rebuilt for it.
    _visitKind = VisitKind::Station;
    _visitElevatorId = elevatorId;
    LoadAddScene(SendAddScene{});
}

// _hiddenForScene keeps what was hidden, so showing needs no list of its own.
void ActivateOrder::ShowSceneObjects(bool shown) {
    if (shown) {
        _hiddenForScene.ShowAgain();
        return;
    }
    for (engine::Component* owner :
         std::initializer_list<engine::Component*>{_display.Get(), _playerInterface.Get(), _player.Get()})
        _hiddenForScene.Hide(owner ? &owner->GetGameObject() : nullptr);
}

// The data is not read, which is why StartRepairOnElevator can pass an empty one.
void ActivateOrder::LoadAddScene(const SendAddScene&) {
    ShowSceneObjects(false);
    engine::LogInfo("ActiveOrders + LoadAddScene");
}

void ActivateOrder::LoadScene(AdaptiveSceneController::SceneResult result) {
    // The visit is copied before it is reset, so the task below works on its own values and a new
    // visit can be recorded meanwhile.
    const VisitKind kind = _visitKind;
    const int elevatorId = _visitElevatorId;
    AdaptiveSceneController* controller = AdaptiveSceneController::Instance();
    // Either sign is enough. The controller's flag also catches a free tuning run, which this
    // presenter did not record as a tuning visit.
    const bool tuningClose = (controller && controller->IsTuning()) || kind == VisitKind::Tuning;
    // A tuning close keeps the visit for LoadSceneAfterTuning, which runs next.
    if (!tuningClose) {
        _visitKind = VisitKind::None;
        _visitElevatorId = -1;
    }
    Run(AfterClose(result, tuningClose ? VisitKind::Tuning : kind, elevatorId));
}

engine::Task<void> ActivateOrder::AfterClose(AdaptiveSceneController::SceneResult result, VisitKind kind,
                                             int elevatorId) {
    ShowSceneObjects(true);
    if (Coins* coins = _coins.Get()) coins->LoadData();
    // A tuning close pays no repair order and rebuilds no repair car.
    if (kind != VisitKind::Tuning) {
        if (result && *result) {
            // An id of -1, left when no visit was recorded, finds no lift, and nothing is paid.
            co_await FinaleOrder(elevatorId);
        } else if (Elevator* lift = Lift(elevatorId); lift && lift->CurrentOrder() && !lift->HoldsTuningCar()) {
            // Without a completed result the order stays on its lift, and only its car is brought
            // up to date.
            lift->UpdateRepairCar();
        }
    }
    OpenMain();
}

engine::Task<void> ActivateOrder::FinaleOrder(int elevatorId) {
    if (_block2) co_return;
    _block2 = true;
    Elevator* lift = Lift(elevatorId);
    if (!lift) {
        _block2 = false;
        co_return;
    }
    std::shared_ptr<const Order> order = lift->CurrentOrder();
    // -1 stands for a lift without an order as well as for an order the model does not know; both
    // end here unpaid.
    const int position = order && _ordersmodel ? _ordersmodel->IndexOf(*order) : -1;
    if (position < 0) {
        engine::LogWarning("Текущий ордер не найден в OrdersModel!");
        _block2 = false;
        co_return;
    }
    engine::LogError("BASE ORDER");
    // Positions count from 0, so the first order is logged as 1.
    engine::LogInfo("Tallymark + OrderCompleted_{}", position + 1);
    if (Level* level = _level.Get()) level->UpOrder(order->Exp, order->Reward);
    if (Coins* coins = _coins.Get()) coins->AddCoin(order->Reward);
    // The order leaves the list and the lift before the wait below, so a close arriving during the
    // descent finds nothing left to pay. The local pointer keeps the order alive.
    if (_orders) _orders->Remove(order.get());
    lift->SetCurrentOrder(nullptr);
    co_await lift->MoveDownWithSound();
    // The car is removed only once the platform is down, from a lift looked up anew.
    if ((lift = Lift(elevatorId))) lift->SetCar(false);
    RaiseNotif();
    _block2 = false;
    engine::LogInfo("FinaleOrder");
}

void ActivateOrder::RejectOrder(UIOrderCell* cell) {
    if (!cell || !cell->OrderView) return;
    // The task gets its own share of the order and a handle to the card, so the card may be closed
    // while the lift moves.
    Run(Reject(cell->OrderView, engine::Handle<UIOrderCell>(cell)));
}

engine::Task<void> ActivateOrder::Reject(std::shared_ptr<const Order> order, engine::Handle<UIOrderCell> cell) {
    // One rejection at a time: a second click during the descent must not charge the penalty
    // again.
    if (_block) co_return;
    _block = true;
    // The lift is the one holding this very order, whatever lift the card last heard of.
    ElevatorManager* set = _elevator.Get();
    Elevator* lift = set ? set->FindElevatorOf(order.get()) : nullptr;
    if (!lift) {
        engine::LogWarning("ActivateOrder: no lift holds the order to reject");
        _block = false;
        co_return;
    }
    // The penalty is charged first: without the money the order stays, and the player is told why.
    Coins* coins = _coins.Get();
    if (!coins || !coins->Pay(order->PenaltyForRefusal)) {
        engine::LogWarning("ActivateOrder: the rejection is refused: {} money does not cover the penalty of {}",
                           coins ? coins->Coin() : 0, order->PenaltyForRefusal);
        FloatingTextSpawner::Spawn(NotEnoughForPenalty.GetString());
        _block = false;
        co_return;
    }
    // The key contains the order's identifier when it has one, so another accepted order for the
    // same car and level keeps its part state.
    const std::string key = PartStateKey(*order);
    engine::PrefStore& prefs = _world.Prefs();
    if (prefs.HasKey(key)) {
        PrefsSync::DeleteKey(key);
        prefs.DeleteKey(key);
        prefs.Save();
    }
    const int id = lift->Id;
    co_await lift->MoveDownWithSound();
    _block = false;
    lift = Lift(id);
    // The lift may have changed during the descent; it is cleared only if it still holds this
    // order.
    if (lift && lift->CurrentOrder() == order) {
        lift->SetCar(false);
        lift->SetCurrentOrder(nullptr);
    }
    if (_orders) _orders->Remove(order.get());
    if (UIOrderCell* card = cell.Get()) card->SetButtons(true, false);
    if (Level* level = _level.Get()) level->DownOrder();
    RaiseNotif();
}

// Second step of a tuning close: it takes the visit LoadScene left in place and clears it, so the
// next close starts without one.
void ActivateOrder::LoadSceneAfterTuning(AdaptiveSceneController::SceneResult result) {
    const VisitKind kind = _visitKind;
    _visitKind = VisitKind::None;
    _visitElevatorId = -1;
    Run(AfterTuningClose(result, kind));
}

engine::Task<void> ActivateOrder::AfterTuningClose(AdaptiveSceneController::SceneResult result, VisitKind kind) {
    if (UIButtonNewOrders* main = _newOrdersUI.Get())
        if (engine::Button* tuning = main->TuningButton.Get()) tuning->GetGameObject().SetActive(false);
    ShowSceneObjects(true);
    if (Coins* coins = _coins.Get()) coins->LoadData();
    engine::LogError("Obj: {}", ResultText(result));
    // Only the tuning order's own visit pays it: a free tuning run of an owned
    // car, closed completed, leaves the accepted tuning order as it is.
    if (result && *result && kind == VisitKind::Tuning) {
        ElevatorManager* set = _elevator.Get();
        Elevator* lift = set ? set->GetTuningElevator() : nullptr;
        if (!lift) co_return;
        co_await lift->MoveDownWithSound();
        // Fetched again because the set may have gone while the platform was moving.
        set = _elevator.Get();
        // The order comes from the saved key, not from the lift; without a known accepted order
        // nothing is paid or cleared.
        if (std::shared_ptr<const TuningOrderData> data = set ? set->GetSaveTuningOrder() : nullptr) {
            // Money comes first and experience second, the other way round from UpOrder.
            if (Level* level = _level.Get()) level->UpTuningOrder(data->RewardCoin, data->Exp);
            if (Coins* coins = _coins.Get()) coins->AddCoin(data->RewardCoin);
            OrderSaves::Instance().UpLevelOrder();
            // The saved order is reset only after its reward has been read and paid; `data` keeps
            // the values alive.
            OrderSaves::Instance().ResetTuningOrder();
            TuningCarStorage::ClearCarTuningData();
            if (Elevator* tuningLift = set->GetTuningElevator()) tuningLift->SetTuningCar(false, nullptr);
        }
    }
    OpenMain();
}

}  // namespace game
