/*
 * Carries an owned car through a repair on the lift. Update offers the button, a press starts
 * Repair, and Repair checks everything, hides the car, puts an order on the lift, raises it and
 * opens the repair scene. The scene's close reaches OnRepairFinished, which saves the parts and
 * starts Finish to bring the car back. _busy spans the whole run so that only one is under way,
 * and _currentCarComp carries the car between the steps. Lift and car are looked up again after a
 * wait, since either may be gone by then.
 */
#include "orders/station/elevator_repair_controller.hpp"

#include <memory>
#include <vector>

#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "engine/ui/button.hpp"
#include "orders/model/order.hpp"
#include "orders/presenter/activate_order.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/station_car.hpp"
#include "orders/station/station_links.hpp"
#include "orders/station/tuning_manager.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
}  // namespace

// TryResolve leaves the pointer null where nothing is bound; Repair then logs a warning and goes
// on without the presenter.
void ElevatorRepairController::Inject(engine::DiContainer& container) {
    // The garage's installer binds the order presenter under this interface.
    _activateOrder = container.TryResolve<IStationOrders>();
}

// The detector is expected on this same game object. Listeners already on the button are dropped
// before this one is added, so one press makes one call.
void ElevatorRepairController::Awake() {
    _detector = GetGameObject().GetComponent<ElevatorCarDetector>();
    engine::Button* button = repairButton.Get();
    if (!button) {
        engine::LogError("ElevatorRepairController: repairButton is not assigned");
        return;
    }
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, &ElevatorRepairController::OnRepairPressed);
}

// Ends the subscription so that a later scene close does not call into a destroyed component.
void ElevatorRepairController::OnDestroy() { _finished.Reset(); }

// Looked up afresh on each call instead of being stored, so callers must handle null and should
// not keep the pointer across a wait.
IStationLift* ElevatorRepairController::RepairLift() const {
    IStationLiftSet* set = LiftSetOn(GetWorld(), elevatorManager.Get());
    return set ? set->LiftAt(kRepairLift) : nullptr;
}

// All three must hold: an unlocked lift without a repair order is still taken while it has a
// tuning order or a tuning car.
bool ElevatorRepairController::IsFree(const IStationLift& lift) {
    return lift.IsActive() && !lift.CurrentOrder() && !lift.HasTuningOrder();
}

bool ElevatorRepairController::TryGetHoveredElevator(IStationLift*& elev) const {
    elev = HoveredLift(GetWorld());
    return elev != nullptr;
}

// Update calls this every frame, so the messages are logged only on the change from hidden to
// shown.
void ElevatorRepairController::SetButtonShown(bool shown) {
    if (shown && !_buttonShown) {
        engine::LogInfo("detector.CarInside && TryGetHoveredElevator(out _currentElevator)");
        engine::LogInfo("Машина около подьемника и игрок смотрит на тригер");
    }
    _buttonShown = shown;
    if (engine::Button* b = repairButton.Get()) b->GetGameObject().SetActive(shown);
}

// The tests run from cheap to costly, and the lift under the look is searched for only while a car
// is inside. A successful search gives a non-null lift, so the comparison also fails when there is
// no repair lift, and the dereference after it is sound.
void ElevatorRepairController::Update() {
    ElevatorCarDetector* detector = _detector.Get();
    IStationLift* hovered = nullptr;
    // The repair goes onto the owned-car lift, so only that lift, free, offers it.
    const bool show = !_busy && detector && detector->CarInside() && TryGetHoveredElevator(hovered) &&
                      hovered == RepairLift() && IsFree(*hovered);
    SetButtonShown(show);
}

void ElevatorRepairController::OnRepairPressed() {
    if (_busy) return;  // the first press is still under way
    StartCoroutine(Repair());
}

// Works on the car picked last, not the one looked at now. Each refusal returns before _busy is
// set, so the button can be offered again straight away.
engine::Routine ElevatorRepairController::Repair() {
    ElevatorCarDetector* detector = _detector.Get();
    engine::GameObject* car = detector ? detector->LastCar() : nullptr;
    if (!car || !detector->IsInZone(car)) co_return;
    OwnedCarComponent* comp = car->GetComponent<OwnedCarComponent>();
    if (!comp) co_return;
    if (comp->onRepairStation) {
        engine::LogWarning("ElevatorRepairController: '{}' is on the lift station's visit", car->Name());
        co_return;
    }

    // Everything is checked before the car is touched: a refused repair leaves it where it stands.
    const std::optional<StationOffer> offer = station::FindOffer(GetWorld(), catalog, comp->CarKey_OwnedCar);
    if (!offer) {
        engine::LogError("CarElevatorInteraction: CarOffer for key '{}' not found", comp->CarKey_OwnedCar);
        station::Toast(NoOfferText.GetString());
        co_return;
    }
    IStationLift* lift = RepairLift();
    // The button was shown on an earlier frame's state and OnRepairPressed is public, so the lift
    // is checked again here.
    if (!lift || !IsFree(*lift)) {
        engine::LogWarning("ElevatorRepairController: lift {} is missing, locked or busy", kRepairLift);
        station::Toast(LiftBusyText.GetString());
        co_return;
    }
    AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate();
    TuningManager* manager = TuningManager::Instance();
    // A car held by the tuning manager means a station visit is using the shared hand-over, which
    // this repair would overwrite.
    if (!controller || controller->IsOpen() || (manager && manager->_carComponent.Get())) {
        engine::LogWarning("ElevatorRepairController: another scene or station visit is under way");
        co_return;
    }

    // There is no wait before this point, so a second press cannot slip in between the checks and
    // the flag. From here on the car is hidden and the lift gets taken, so the ways out lead
    // through Finish, which undoes both and clears the flag.
    _busy = true;
    _currentCarComp = comp;
    car->SetActive(false);
    if (engine::Transform* entry = entryPoint.Get()) car->GetTransform().SetPosition(entry->Position());

    // Missing parts stay missing in the order.
    std::vector<Detail> breakdowns;
    breakdowns.reserve(comp->Breakdowns.size());
    for (const Detail& d : comp->Breakdowns) breakdowns.emplace_back(d.PlaceDetail, d.Breakdown, d.Missing);
    auto order = std::make_shared<Order>(0, offer->CarKey, offer->ShopCar, breakdowns,
                                         station::CarType(GetWorld(), *comp));
    // The same car id goes into the order, the tuning manager and later the saved parts, so all
    // three refer to one car.
    order->Id = station::CarId(*comp);

    // The repair scene builds the car from the hand-over: this car's fitting and damage, not an earlier visit's.
    if (manager) {
        manager->CarId = station::CarId(*comp);
        manager->SetInitialBreakdowns(&breakdowns);
    }

    // Read before the wait, because the lift pointer may no longer be valid after it.
    const int liftId = lift->LiftId();
    lift->SetCurrentOrder(order);
    lift->SetCar(true);
    co_await lift->MoveUpWithSound();
    // The lift is fetched again after the wait; if it is gone, only this step is skipped.
    if ((lift = RepairLift())) lift->SetCar(false);

    if (_activateOrder) _activateOrder->StartRepairOnElevator(liftId);
    else engine::LogWarning("ElevatorRepairController: no order presenter in this scene");
    // The zone stays off while the repair scene is open; Finish switches it on again.
    if ((detector = _detector.Get())) detector->OffDetector();

    SendAddScene data;
    data.order = order;
    controller = AdaptiveSceneController::GetOrCreate();
    // If the scene does not open, Finish(false, false) returns the car with its breakdowns
    // unchanged.
    if (!controller || !controller->LoadAdaptiveScene("Repair", data, false)) {
        co_await Finish(false, false);
        co_return;
    }
    _finished = controller->OnSceneClosed.Subscribe(this, &ElevatorRepairController::OnRepairFinished);
    SetButtonShown(false);
}

// A close without a result counts as not done, yet the parts are saved either way, so a repair
// broken off halfway keeps its progress.
void ElevatorRepairController::OnRepairFinished(AdaptiveSceneController::SceneResult result) {
    // Once per press: a later close of any other scene is not this repair's.
    _finished.Reset();
    engine::LogInfo("OnRepairFinished");
    const bool done = result.value_or(false);
    engine::LogInfo("OnRepairFinished success = {}", BoolText(done));
    if (done) engine::LogInfo("Телепорт OnRepairFinished success = {}", BoolText(done));
    else engine::LogInfo(" Возвращаем машину OnRepairFinished success = {}", BoolText(done));

    // The scene is still there while the close goes round: keep what the repair did.
    std::vector<DetailView*> parts;
    // Handles whose part is already destroyed are skipped, so the list holds live parts only.
    for (const auto& h : LoadCarOrder::Details()) {
        if (DetailView* dv = h.Get()) parts.push_back(dv);
    }
    OwnedCarComponent* comp = _currentCarComp.Get();
    const bool haveParts = comp && !parts.empty();
    if (haveParts) {
        // The part pointers are used only inside this call. Finish waits for the lift and may
        // outlast the scene, so it gets just a flag.
        TuningCarStorage::SaveDetails_OwnedCar(station::CarId(*comp), parts);
        comp->Breakdowns = station::RemainingFromRepair(parts);
    }
    StartCoroutine(Finish(done, haveParts));
}

// Frees the lift, shows the car and reopens the zone before the lift goes down. The hand-over is
// released only if no station visit holds a car in the tuning manager. _busy stays set during the
// descent, so no new repair can start until it is over.
engine::Routine ElevatorRepairController::Finish(bool done, bool haveParts) {
    // Done or not, the car comes back: left hidden on the lift it would be lost to the player.
    if (TuningManager* manager = TuningManager::Instance(); manager && !manager->_carComponent.Get())
        manager->ReleaseHandOver();
    IStationLift* lift = RepairLift();
    OwnedCarComponent* comp = _currentCarComp.Get();
    if (lift) {
        lift->SetCar(false);
        lift->SetCurrentOrder(nullptr);
    }
    if (comp) {
        comp->GetGameObject().SetActive(true);
        // Without an exit point the car reappears where Repair left it: at the entry point, or at
        // its old place if that is unset too.
        if (engine::Transform* exit = exitPoint.Get()) comp->GetTransform().SetPosition(exit->Position());
    }
    if (ElevatorCarDetector* detector = _detector.Get()) detector->OnDetector();
    if (lift) co_await lift->MoveDownWithSound();

    // The car may have been destroyed during the descent, so its handle is resolved again.
    if ((comp = _currentCarComp.Get())) {
        comp->GetGameObject().SetActive(true);
        // Done without parts: there is no list to go by, so all breakdowns are cleared. With
        // parts, done or not, OnRepairFinished has already set what remains, and the car is
        // reloaded and repriced. Neither: the car keeps its old breakdowns.
        if (done && !haveParts) comp->Breakdowns.clear();
        if (haveParts) {
            station::ReloadCar(*comp);
            station::Reprice(*comp);
        }
    }
    // Released last, once the car has its result; from the next Update the button may show again.
    _currentCarComp = nullptr;
    _busy = false;
}

// Registers the configurable fields by name; the presenter, the handles of the current run and the
// flags are left out.
void ElevatorRepairController::Describe(engine::TypeBuilder<ElevatorRepairController>& t) {
    t.Field("repairButton", &ElevatorRepairController::repairButton);
    t.Field("entryPoint", &ElevatorRepairController::entryPoint);
    t.Field("exitPoint", &ElevatorRepairController::exitPoint);
    t.Field("catalog", &ElevatorRepairController::catalog);
    t.Field("carsData", &ElevatorRepairController::carsData);
    t.Field("elevatorManager", &ElevatorRepairController::elevatorManager);
    t.Field("NoOfferText", &ElevatorRepairController::NoOfferText);
    t.Field("LiftBusyText", &ElevatorRepairController::LiftBusyText);
}

}  // namespace game
