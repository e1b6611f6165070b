/*
 * Keeps a set of lifts in step with the player's level, the accepted orders and the saved state.
 * Start numbers the lifts, restores repair orders and then the tuning order, and only after that
 * listens for tuning events. Clicks and level-ups unlock lifts, while _isNotif records whether
 * another may be unlocked and RaiseNotif passes that on to the markers and listeners. Lift states
 * are saved as JSON on pause, on destruction and after a level-up. Accepted, refused and timed-out
 * tuning orders all act on the lift GetTuningElevator returns.
 */
#include "orders/lifts/elevator_manager.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/interface/input_callback.hpp"
#include "frame/scene_flow/order_saves.hpp"
#include "frame/wallet/level.hpp"
#include "orders/board/orders_model.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"
#include "tuning/orders/tuning_order_board.hpp"
#include "tuning/orders/tuning_order_config.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {

void ElevatorManager::Describe(engine::TypeBuilder<ElevatorManager>& t) {
    t.Field("levelActive", &ElevatorManager::levelActive);
    t.Field("MaxElevators", &ElevatorManager::MaxElevators);
    t.Field("Elevators", &ElevatorManager::Elevators);
    t.Field("config", &ElevatorManager::config);
    t.Field("elevatorsNameSave", &ElevatorManager::elevatorsNameSave);
}

// Has to run before Start, whose loading reads these three. Without _level the level counts as 1,
// and without _orders lifts are unlocked but no repair order is restored.
void ElevatorManager::Inject(engine::DiContainer& container) {
    _level = engine::Handle<Level>(container.Resolve<Level>());
    _orders = container.Resolve<OrdersModel>();
    _ordersActive = container.Resolve<ActiveOrders>();
}

// Loaded in Awake because Start restores the tuning order through _config; without it no tuning
// order is found.
void ElevatorManager::Awake() { _config = TuningOrderConfig::Load(GetWorld().GetContent(), config); }

void ElevatorManager::Start() {
    _click = InputCallback::ClickPointer().Subscribe(this, &ElevatorManager::OnClick);
    _levelUp = Level::OnLevelUp().Subscribe(this, &ElevatorManager::OnLevelUp);
    // Ids are set before loading, so messages logged while cars are built already carry the right
    // number.
    for (std::size_t i = 0; i < Elevators.size(); ++i)
        if (Elevator* lift = Elevators[i].Get()) lift->Id = static_cast<int>(i);
    // Repair orders come first. A lift that receives a repair car here keeps it, since
    // SetTuningCar leaves an occupied lift alone.
    LoadElevators();
    LoadTuningElevator();
    // Evaluated after both loads, because they unlock lifts.
    _isNotif = IsElevatorMin();
    RaiseNotif();
    Subscribe();
}

void ElevatorManager::OnApplicationPause(bool paused) {
    if (paused) SaveElevators();
}

void ElevatorManager::OnDestroy() {
    SaveElevators();
    UnSubscribe();
    _click.Reset();
    _levelUp.Reset();
}

// The lifts at kFirstOrderLift and kTuningLift are left out even when unlocked; LoadElevators
// unlocks the first of them whatever the level.
int ElevatorManager::GetCountElevator() const {
    int count = 0;
    for (std::size_t i = 0; i < Elevators.size(); ++i) {
        if (i == kFirstOrderLift || i == kTuningLift) continue;
        if (const Elevator* lift = Elevators[i].Get(); lift && lift->IsActive()) ++count;
    }
    return count;
}

// Gives the position of the last threshold reached, plus one, so levelActive has to ascend for
// this to be a count. With thresholds 2, 5 and 9, level 6 gives 2 and level 1 gives 0.
int ElevatorManager::GetCountElevatorOnLevel() const {
    const int level = _level ? _level->LevelID() : 1;
    int result = 0;
    for (std::size_t i = 0; i < levelActive.size(); ++i)
        if (level >= levelActive[i]) result = static_cast<int>(i) + 1;
    return result;
}

// Returns the first match in lift order, or null when none is free, so callers must test the
// result. The lift at kRepairLift is not offered.
Elevator* ElevatorManager::GetFreeElevatorId() const {
    for (std::size_t i = 0; i < Elevators.size(); ++i) {
        if (i == kRepairLift) continue;
        Elevator* lift = Elevators[i].Get();
        // A lift holding any car (the tuning lift's tuning car above all) or a
        // tuning order is not free: a repair order's completion would remove that car.
        if (lift && lift->IsActive() && !lift->CurrentOrder() && !lift->HasCar() && !lift->TuningOrder())
            return lift;
    }
    return nullptr;
}

// Only looks a lift up and changes nothing. The range test precedes the cast, as -1 would turn
// into a huge index; an empty slot gives null as well.
Elevator* ElevatorManager::SetFreeElevatorId(int id) const {
    if (id < 0 || id >= static_cast<int>(Elevators.size())) return nullptr;
    return Elevators[static_cast<std::size_t>(id)].Get();
}

// Compares addresses, not order ids: a second object with the same content is not found.
Elevator* ElevatorManager::FindElevatorOf(const Order* order) const {
    if (!order) return nullptr;
    for (const auto& handle : Elevators)
        if (Elevator* lift = handle.Get(); lift && lift->CurrentOrder().get() == order) return lift;
    return nullptr;
}

std::shared_ptr<const TuningOrderData> ElevatorManager::GetSaveTuningOrder() const {
    if (!_config) return nullptr;
    return _config->GetSavingData(OrderSaves::Instance().GetActiveTuningOrder());
}

void ElevatorManager::RaiseNotif() {
    // A lift's marker shows while more lifts may be unlocked and that lift is locked.
    for (const auto& handle : Elevators) {
        Elevator* lift = handle.Get();
        engine::GameObject* marker = lift ? lift->NotifActive.Get() : nullptr;
        if (!marker) continue;
        // With the flag up, the marker of an unlocked lift is left as it stands. OnClick therefore
        // first runs this with the flag down, which hides the markers, and then again with the new
        // value.
        if (!_isNotif) marker->SetActive(false);
        else if (!lift->IsActive()) marker->SetActive(true);
    }
    NotifCheck.Raise();
}

void ElevatorManager::OnClick(ITarget* target) {
    auto* lift = dynamic_cast<Elevator*>(target);
    if (!lift || lift->IsActive()) return;
    // A locked lift that is not in this manager's list is ignored.
    if (std::find_if(Elevators.begin(), Elevators.end(), [&](const auto& h) { return h.Get() == lift; }) ==
        Elevators.end())
        return;
    _isNotif = false;
    RaiseNotif();
    // Tested at the moment of the click, so a locked lift stays locked when no further one is
    // allowed.
    if (IsElevatorMin()) {
        lift->ActivateElevator();
        // The activation has changed the number of unlocked lifts, so the flag is worked out again
        // before the markers return.
        _isNotif = IsElevatorMin();
        RaiseNotif();
    }
}

// The event's argument is not used; the level is read from _level when the allowed count is
// needed.
void ElevatorManager::OnLevelUp(int) {
    UnlockElevators();
    if (IsElevatorMin()) {
        _isNotif = true;
        RaiseNotif();
    }
}

void ElevatorManager::UnlockElevators() {
    const int allowed = GetCountElevatorOnLevel();
    const int unlocked = GetCountElevator();
    engine::LogError("Allowed : {}", allowed);
    for (int index = unlocked; index < allowed && index < static_cast<int>(Elevators.size()); ++index)
        if (Elevator* lift = Elevators[static_cast<std::size_t>(index)].Get(); lift && !lift->IsActive())
            lift->ActivateElevator();
    SaveElevators();
}

// The first lift is unlocked on each path: no save, an unreadable save, or a loaded one. The
// player so has a lift to start with.
void ElevatorManager::LoadElevators() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    Elevator* first = SetFreeElevatorId(kFirstOrderLift);
    if (!prefs.HasKey(elevatorsNameSave)) {
        engine::LogInfo("Нет сохраненных данных о лифтах.");
        if (first) first->ActivateElevator();
        return;
    }
    std::optional<engine::Json> parsed = engine::JsonUtility::Parse(prefs.GetString(elevatorsNameSave), elevatorsNameSave);
    std::optional<SerializableElevatorList> saved;
    // Text that parses but has no "elevators" array counts as a failed load, not as an empty list.
    if (parsed && parsed->is_object() && parsed->contains("elevators") && (*parsed)["elevators"].is_array())
        saved = engine::JsonUtility::FromJson<SerializableElevatorList>(prefs.GetString(elevatorsNameSave),
                                                                        elevatorsNameSave);
    if (!saved) {
        engine::LogError("Не удалось загрузить данные о лифтах.");
        if (first) first->ActivateElevator();
        return;
    }
    if (first) first->ActivateElevator();
    // Stops at the shorter list: a save with 3 records leaves lifts 3 and above untouched.
    for (std::size_t i = 0; i < saved->elevators.size() && i < Elevators.size(); ++i) {
        const ElevatorData& data = saved->elevators[i];
        Elevator* lift = Elevators[i].Get();
        if (!lift || !data.IsActive) continue;
        // Activation clears the repair order, so it comes before SetCurrentOrder below.
        lift->ActivateElevator();
        if (!_orders) continue;
        std::shared_ptr<const Order> order;
        if (!data.OrderId.empty()) {
            order = _orders->Restore(data.OrderId);
            if (!order)
                engine::LogWarning("ElevatorManager: the saved order '{}' of lift {} is no longer in the catalogue",
                                   data.OrderId, i);
        } else if (_level && !data.CurrentOrder.empty()) {
            // A save from before orders had identifiers: the first order of the level with those parts.
            if (std::shared_ptr<const Order> match = _orders->Find(*_level, data.CurrentOrder))
                order = _orders->Accept(*match);
        }
        // An order that cannot be restored leaves its lift unlocked and empty.
        if (!order) continue;
        // The order goes in before SetCar, which builds the car from it. The same shared object is
        // added to the active orders, which lets FindElevatorOf match it by address.
        lift->SetCurrentOrder(order);
        if (_ordersActive) _ordersActive->Orders.push_back(order);
        lift->SetCar(true);
    }
}

// The activation unlocks the lift and stores the order; SetTuningCar then builds the car. If a car
// is already there, the order is kept but no tuning car is built.
void ElevatorManager::LoadTuningElevator() {
    std::shared_ptr<const TuningOrderData> order = GetSaveTuningOrder();
    if (!order) return;
    Elevator* lift = GetTuningElevator();
    if (!lift) return;
    lift->ActivateTuningElevator(order);
    lift->SetTuningCar(true, order);
}

// A missing lift still writes a default record, because loading pairs records with lifts by
// position.
std::string ElevatorManager::SaveText() const {
    SerializableElevatorList list;
    for (const auto& handle : Elevators) {
        ElevatorData data;
        if (const Elevator* lift = handle.Get()) {
            data.IsActive = lift->IsActive();
            if (const auto& order = lift->CurrentOrder()) {
                // Both the part list and the id are written. Loading goes by the id and turns to
                // the parts only when the id is empty.
                for (const Detail& d : order->Breakdowns) data.CurrentOrder.push_back(d.PlaceDetail);
                data.OrderId = order->Id;
            }
        }
        list.elevators.push_back(std::move(data));
    }
    return engine::JsonUtility::ToJson(list);
}

void ElevatorManager::SaveElevators() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetString(elevatorsNameSave, SaveText());
    prefs.Save();
}

void ElevatorManager::OnAcceptTuningOrder(OrderTuningView* tuning) {
    if (!tuning) return;
    if (Elevator* lift = GetTuningElevator()) {
        if (lift->HasCar())
            engine::LogWarning("ElevatorManager: the tuning lift already holds a car; the tuning car waits");
        // If a car is already there, SetTuningCar returns before storing the new order, so the
        // call changes nothing.
        lift->SetTuningCar(true, tuning->Data);
    }
}

// Serves both a refusal and a time-out. On an inactive object nothing is started, so the tuning
// state is not reset.
void ElevatorManager::OnRefuseElevator() {
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(RefuseTuningLift());
}

// The platform comes down before the car is removed, and the saved tuning state is reset last. The
// lift is looked up a second time because it may go while the platform moves.
engine::Routine ElevatorManager::RefuseTuningLift() {
    if (Elevator* lift = GetTuningElevator(); lift && lift->IsActive()) {
        co_await lift->MoveDownWithSound();
    }
    // The lift is cleared with the tuning state whether or not it is unlocked:
    // a car left on it would go into the next tuning visit with the old order.
    if (Elevator* lift = GetTuningElevator()) lift->DestroyTuningCar();
    OrderSaves::Instance().ResetTuningOrder();
    WareInventorySaves::ClearAll();
    TuningCarStorage::ClearCarTuningData();
}

// Called at the end of Start, so a tuning event cannot reach lifts that are still being restored.
void ElevatorManager::Subscribe() {
    _tuningAccepted = OrdersTuningPanel::AcceptTuningOrderAction().Subscribe(this, &ElevatorManager::OnAcceptTuningOrder);
    _tuningRefused = OrderTuningView::RefuseAction().Subscribe(this, &ElevatorManager::OnRefuseElevator);
    _tuningTimedOut = OrderTimeController::OrderTimeFinished().Subscribe(this, &ElevatorManager::OnRefuseElevator);
}

void ElevatorManager::UnSubscribe() {
    _tuningAccepted.Reset();
    _tuningRefused.Reset();
    _tuningTimedOut.Reset();
}

}  // namespace game
