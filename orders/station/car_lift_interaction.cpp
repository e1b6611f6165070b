/*
 * Runs a car's visit to a lift station, from the button that appears for a picked car to the car's
 * release. OpenActionPanel claims the car and starts the camera flight, after which the action
 * panel offers repair, tuning or return. Repair and tuning raise the car, tell the order presenter
 * and load their scene; return lowers the car, moves it out and flies the camera home.
 * _currentCarGO marks a visit in progress, _isBusy a running step, and _isOnLift a car already
 * raised. Coroutines look their objects up again through handles after a wait, since these may be
 * gone by then.
 */
#include "orders/station/car_lift_interaction.hpp"

#include <algorithm>
#include <memory>

#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "monetization/ads/adwell_ads.hpp"
#include "orders/model/order.hpp"
#include "orders/presenter/activate_order.hpp"
#include "orders/station/elevator_car_detector.hpp"
#include "orders/station/station_car.hpp"
#include "orders/station/station_links.hpp"
#include "orders/station/tuning_manager.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "player/hand/player_cell.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Null when the camera is unset or gone, which SetShown accepts.
engine::GameObject* ObjectOf(const engine::Handle<engine::Camera>& cam) {
    engine::Camera* c = cam.Get();
    return c ? &c->GetGameObject() : nullptr;
}

// Smooth start and stop: a quarter of the time gives 3 x 0.0625 - 2 x 0.015625 = 0.15625 of the
// way, half the time gives 0.5. A duration of 0 or less counts as finished, which also avoids
// dividing by zero.
float Ease(float elapsed, float duration) {
    const float u = duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
    return 3.f * u * u - 2.f * u * u * u;
}

}  // namespace

// The binding is optional: without it _activateOrder is empty, and StartVisit logs a warning and
// goes on.
void CarLiftInteraction::Inject(engine::DiContainer& container) {
    // The garage's installer binds the order presenter under this interface.
    _activateOrder = container.TryResolve<IStationOrders>();
}

void CarLiftInteraction::Awake() {
    _detector = GetGameObject().GetComponent<ElevatorCarDetector>();
    if (engine::Button* button = interactButton.Get()) {
        button->onClick.AddListener(this, &CarLiftInteraction::OpenActionPanel);
        // Hidden until the detector reports a picked car.
        button->GetGameObject().SetActive(false);
    }
    // What shows the interaction button is the station's own wiring: a car picked in the zone.
    if (ElevatorCarDetector* detector = _detector.Get()) {
        // The callback holds a handle and not a bare this, so a call that comes after the station
        // is gone does nothing.
        _carSelected = detector->CarSelected.Subscribe([self = engine::Handle<CarLiftInteraction>(this)](
                                                           engine::GameObject*) {
            CarLiftInteraction* station = self.Get();
            // During a visit a newly picked car must not bring the button back.
            if (!station || station->_currentCarGO.Get()) return;
            if (engine::Button* button = station->interactButton.Get()) button->GetGameObject().SetActive(true);
        });
        // The picked car driven off again: nothing left to offer.
        _carExited = detector->CarExited.Subscribe([self = engine::Handle<CarLiftInteraction>(this)] {
            CarLiftInteraction* station = self.Get();
            ElevatorCarDetector* zone = station ? station->_detector.Get() : nullptr;
            // The exit may be that of some other car; while the last picked one is still in the
            // zone, the button stays.
            if (!zone || zone->IsInZone(zone->LastCar())) return;
            if (engine::Button* button = station->interactButton.Get()) button->GetGameObject().SetActive(false);
        });
    }
}

void CarLiftInteraction::OnDestroy() {
    // Drops both detector subscriptions together with the station.
    _carSelected.Reset();
    _carExited.Reset();
}

// Looked up afresh on each call and null when the scene has no lift set, so callers check the
// result.
IStationLift* CarLiftInteraction::StationLift() const {
    IStationLiftSet* set = LiftSetOn(GetWorld(), elevatorManager.Get());
    return set ? set->LiftAt(elevatorIndex) : nullptr;
}

// An empty string means the car is accepted. The component is checked first because the offer is
// found by its key.
std::string CarLiftInteraction::RefusalFor(engine::GameObject& car) const {
    const auto* comp = car.GetComponent<OwnedCarComponent>();
    if (!comp) return "CarLiftInteraction: '" + car.Name() + "' is not an owned car";
    if (!station::FindOffer(GetWorld(), catalog, comp->CarKey_OwnedCar))
        return "CarLiftInteraction: CarOffer for key '" + comp->CarKey_OwnedCar + "' not found";
    return {};
}

void CarLiftInteraction::OpenActionPanel() {
    ElevatorCarDetector* detector = _detector.Get();
    if (!detector || !detector->CarInside() || !detector->LastCar()) return;
    if (_currentCarGO.Get() || _isBusy) return;  // one visit at a time
    engine::GameObject* car = detector->LastCar();
    // A car picked earlier may have been driven off while another one stands in the zone.
    if (!detector->IsInZone(car)) return;
    // Refused before anything changes: without an offer no repair order can be built later.
    if (const std::string why = RefusalFor(*car); !why.empty()) {
        engine::LogError("{}", why);
        station::Toast(NoOfferText.GetString());
        return;
    }
    // Set before the coroutine starts: from here a second press stops at the guard above, and
    // CarSelected no longer shows the button. HandleReturn clears it at the end of the visit.
    _currentCarGO = car;
    if (engine::Button* button = interactButton.Get()) button->GetGameObject().SetActive(false);
    StartCoroutine(PlayInteractCutsceneAndOpenPanel());
}

void CarLiftInteraction::ShowPanel() {
    TuningManager* manager = TuningManager::Instance();
    OwnedCarComponent* comp = _currentCarComp.Get();
    if (!manager) {
        engine::LogError("CarLiftInteraction: no TuningManager to show the lift panel");
        return;
    }
    const engine::Handle<CarLiftInteraction> self(this);
    // The callbacks are handed to the panel and run later, so each one resolves the station again.
    // With no car component the panel gets an empty breakdown list.
    manager->ShowLiftActionPanel(
        [self] {
            if (CarLiftInteraction* s = self.Get()) s->OnRepair();
        },
        [self] {
            if (CarLiftInteraction* s = self.Get()) s->OnTuning();
        },
        [self] {
            if (CarLiftInteraction* s = self.Get()) s->OnReturn();
        },
        comp ? comp->Breakdowns : std::vector<Detail>{});
}

// Moves a camera from its current pose to the target over the given seconds, one step per frame.
// The parameters are taken by value because the coroutine outlives the caller's expression.
engine::Task<void> CarLiftInteraction::Fly(engine::Handle<engine::Transform> camera, glm::vec3 toPos, glm::quat toRot,
                                           float duration) {
    engine::Transform* t = camera.Get();
    if (!t) co_return;
    const glm::vec3 fromPos = t->Position();
    const glm::quat fromRot = t->Rotation();
    float elapsed = 0.f;
    while (elapsed < duration) {
        // The camera may have been destroyed during the frame just waited for.
        t = camera.Get();
        if (!t) co_return;
        // Time is added before the pose is set, so the first step already moves. With a duration
        // of 1 and frames of 0.25 s it covers 0.15625 of the way.
        elapsed += t->GetWorld().Time().deltaTime;
        const float s = Ease(elapsed, duration);
        t->SetPositionAndRotation(glm::mix(fromPos, toPos, s), glm::slerp(fromRot, toRot, s));
        co_await engine::NextFrame();
    }
    // Puts the camera exactly on the target, also when the duration is 0 and the loop never ran.
    if ((t = camera.Get())) t->SetPositionAndRotation(toPos, toRot);
}

// The same eased movement as Fly but for position alone; the rotation is left as it is.
// HandleReturn uses it to bring the car out.
engine::Task<void> CarLiftInteraction::SmoothMove(engine::Handle<engine::Transform> transform, glm::vec3 target,
                                                  float duration) {
    engine::Transform* t = transform.Get();
    if (!t) co_return;
    const glm::vec3 start = t->Position();
    float elapsed = 0.f;
    while (elapsed < duration) {
        t = transform.Get();
        if (!t) co_return;
        elapsed += t->GetWorld().Time().deltaTime;
        t->SetPosition(glm::mix(start, target, Ease(elapsed, duration)));
        co_await engine::NextFrame();
    }
    if ((t = transform.Get())) t->SetPosition(target);
}

std::vector<Detail> CarLiftInteraction::SnapshotBreakdownsFromVisual(const engine::GameObject* car) {
    return station::SnapshotBreakdownsFromVisual(car);
}

// On false, elev has been set to null, so a caller's old pointer does not survive.
bool CarLiftInteraction::TryGetHoveredElevator(IStationLift*& elev) const {
    elev = HoveredLift(GetWorld());
    return elev != nullptr;
}

// Opens the visit: remembers and hides the player's view, flies a temporary camera to the station,
// places the car and shows the panel. OpenActionPanel must have set _currentCarGO first.
engine::Routine CarLiftInteraction::PlayInteractCutsceneAndOpenPanel() {
    TuningManager* manager = TuningManager::Instance();
    if (manager) manager->HideLiftActionPanel();

    // Left unset in the station's template: the player's camera and hand are the scene's own.
    if (!PlayerCamera.Get()) PlayerCamera = engine::Camera::Main(GetWorld());
    if (!Player.Get()) Player = Inventory::PlayerCell::Instance();
    _mainCamera = PlayerCamera;
    if (engine::Camera* cam = _mainCamera.Get()) {
        // Stored before the camera is switched off. This pose is both the start of the flight in
        // and the goal of the flight out in ExitCutsceneCamera.
        _mainCamPos = cam->GetTransform().Position();
        _mainCamRot = cam->GetTransform().Rotation();
        cam->GetGameObject().SetActive(false);
    }
    for (const auto& object : playerObjectsToDisable) SetShown(object.Get(), false);

    engine::GameObject* car = _currentCarGO.Get();
    if (!car) co_return;
    _currentCarComp = car->GetComponent<OwnedCarComponent>();
    // The pose it had on arrival is what the world save keeps while it stands here.
    if (OwnedCarComponent* comp = _currentCarComp.Get()) comp->EnterRepairStation();

    engine::GameObject* prefab = cutsceneCameraPrefab.Get();
    engine::Transform* target = interactCameraTarget.Get();
    if (!prefab || !target) {
        engine::LogWarning("CarLiftInteraction: the cutscene camera or its target is missing; the panel opens without the cutscene");
        ShowPanel();
        co_return;
    }

    // Created at the player camera's pose, so the change of camera does not make the view jump.
    engine::GameObject* flight = GetWorld().Instantiate(*prefab, _mainCamPos, _mainCamRot);
    if (!flight) co_return;
    flight->SetActive(true);
    _cutsceneCamObj = flight;
    // The manager gets the same camera object; HandleReturn clears this link before the camera is
    // destroyed.
    if (manager) manager->CameraCutScene = flight;
    SetShown(ObjectOf(PlayerCamera), false);
    if (manager) manager->OffPlayerData();

    co_await Fly(&flight->GetTransform(), target->Position(), target->Rotation(), cutsceneDuration);

    // The flight took several frames, so the car is looked up again before it is touched.
    car = _currentCarGO.Get();
    if (!car) co_return;
    // Stopped and made kinematic before it is placed, so that gravity and collisions do not shift
    // it on the station. HandleReturn turns physics back on.
    if (auto* body = car->GetComponent<engine::Rigidbody>()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
        body->SetIsKinematic(true);
    }
    engine::Transform& carT = car->GetTransform();
    // The start point sets position and rotation; the entry below then changes the position and
    // leaves the rotation.
    if (engine::Transform* start = carStartPoint.Get()) carT.SetPositionAndRotation(start->Position(), start->Rotation());
    engine::Transform* entry = entryPoint.Get();
    // The station's own entry point comes first, the lift's car place is the fallback.
    if (!entry) {
        if (IStationLift* lift = StationLift()) entry = lift->CarPlace();
    }
    if (entry) carT.SetLocalPosition(entry->Position());

    // The fitting as it stands now, which the repair and tuning scenes restore.
    const std::vector<DetailView*> parts = car->GetComponentsInChildren<DetailView>(true);
    if (OwnedCarComponent* comp = _currentCarComp.Get()) TuningCarStorage::SaveDetails_OwnedCar(station::CarId(*comp), parts);

    ShowPanel();
    // Stays set for the whole visit; HandleReturn lowers it.
    if (Inventory::PlayerCell* player = Player.Get()) player->isAnimstation = true;
}

void CarLiftInteraction::OnRepair() {
    if (_isBusy || !_currentCarGO.Get()) return;
    // _isOnLift goes in as skipLiftRaise: when a second order is chosen in the same visit, the car
    // is already up and is not raised again.
    StartCoroutine(HandleRepair(false, _isOnLift));
    if (AdwellAds* ads = AdwellAds::Instance()) ads->ShowInterstitial();
}

void CarLiftInteraction::OnTuning() {
    if (_isBusy || !_currentCarGO.Get()) return;
    // As for repair, a car already on the lift skips the raise.
    StartCoroutine(HandleTuning(false, _isOnLift));
    if (AdwellAds* ads = AdwellAds::Instance()) ads->ShowInterstitial();
}

void CarLiftInteraction::OnReturn() {
    if (!_isBusy) StartCoroutine(HandleReturn());
    TutorialManager::TriggerAt(10);
}

// Attaches the car to its place and waits until the lift is up. Both HandleRepair and HandleTuning
// use it, unless the car is already raised.
engine::Task<void> CarLiftInteraction::RaiseOntoLift(engine::GameObject& car, IStationLift& lift) {
    // Without a place of its own the car stands on the lift's platform and rides with it.
    engine::Transform* entry = entryPoint.Get();
    if (!entry) entry = lift.CarPlace();
    if (entry) {
        car.GetTransform().SetParent(entry, true);
        // Zero offset and identity rotation put the car exactly in the pose of its new parent.
        car.GetTransform().SetLocalPosition(glm::vec3(0.f));
        car.GetTransform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    co_await lift.MoveUpWithSound();
    // Set after the ride has ended, so the flag means a car that is up, not one on its way.
    _isOnLift = true;
}

// The part repair and tuning share, run once the car is up and before the scene is loaded.
void CarLiftInteraction::StartVisit(LiftTask task, int liftId) {
    _currentTask = task;
    if (_activateOrder) _activateOrder->StartRepairOnElevator(liftId);
    else engine::LogWarning("CarLiftInteraction: no order presenter in this scene");
    // Off until HandleReturn switches it on again, so the car on the lift is not offered as a new
    // visitor.
    if (ElevatorCarDetector* detector = _detector.Get()) detector->OffDetector();
    // Hidden and not destroyed, because HandleReturn shows this camera again for the way back.
    SetShown(_cutsceneCamObj.Get(), false);
    if (TuningManager* manager = TuningManager::Instance()) manager->HidePanelForScene();
}

// Builds a repair order from the car's present state, raises the car if needed and loads the
// repair scene with that order.
engine::Routine CarLiftInteraction::HandleRepair(bool /*skipMove*/, bool skipLiftRaise) {
    TutorialManager::TriggerAt(9);
    engine::GameObject* car = _currentCarGO.Get();
    OwnedCarComponent* comp = car ? car->GetComponent<OwnedCarComponent>() : nullptr;
    if (!comp) co_return;

    // Everything the visit needs is checked before anything changes.
    const std::optional<StationOffer> offer = station::FindOffer(GetWorld(), catalog, comp->CarKey_OwnedCar);
    if (!offer) {
        engine::LogError("CarLiftInteraction: CarOffer for key '{}' not found", comp->CarKey_OwnedCar);
        station::Toast(NoOfferText.GetString());
        co_return;
    }
    IStationLift* lift = StationLift();
    TuningManager* manager = TuningManager::Instance();
    AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate();
    if (!lift || !manager || !controller) {
        engine::LogError("CarLiftInteraction: the repair needs lift {}, the hand-over manager and the scene controller",
                         elevatorIndex);
        co_return;
    }
    // Leaves before the station's state is changed; the car stays claimed, and the player can
    // choose again once that scene has closed.
    if (controller->IsOpen()) {
        engine::LogWarning("CarLiftInteraction: '{}' is open; the repair waits", controller->CurrentAdaptiveSceneName());
        co_return;
    }

    // Raised until the scene has been requested, so that the panel's three actions do not start
    // another step during the ride.
    _isBusy = true;
    _currentCarComp = comp;
    // Read from the parts as they look now, before the order takes the list; the hand-over manager
    // below gets the component's same list.
    comp->Breakdowns = SnapshotBreakdownsFromVisual(car);
    auto order = std::make_shared<Order>(orderLevel, offer->CarKey, offer->ShopCar, comp->Breakdowns,
                                         station::CarType(GetWorld(), *comp));
    // Two owned cars of one model keep their own part states.
    order->Id = station::CarId(*comp);
    engine::LogInfo("_currentCarComp.CarType = {}", CarTypeName(order->CarType));
    manager->SetInitialBreakdowns(&comp->Breakdowns);
    // Read before the ride, so that StartVisit needs only the number afterwards.
    const int liftId = lift->LiftId();
    manager->BeginTuning(*car, false);
    // The same id as the order's and the one the fitting was saved under during the cutscene, so
    // all three speak of this one car.
    manager->CarId = station::CarId(*comp);

    if (!skipLiftRaise) co_await RaiseOntoLift(*car, *lift);
    StartVisit(LiftTask::Repair, liftId);

    SendAddScene data;
    data.car = offer->CarKey;
    data.isTuning = false;
    data.order = order;
    // Fetched again, since the ride took time and the earlier controller may no longer exist.
    if (AdaptiveSceneController* c = AdaptiveSceneController::GetOrCreate()) c->LoadAdaptiveScene("Repair", data, false);
    // Other steps may start again, but _currentCarGO stays set, so no second car is admitted until
    // the return.
    _isBusy = false;
}

// Follows the repair's course with these differences: no offer is looked up, the breakdowns are
// passed on as last stored, and a tuning order is loaded through LoadTuningScene.
engine::Routine CarLiftInteraction::HandleTuning(bool /*skipMove*/, bool skipLiftRaise) {
    engine::GameObject* car = _currentCarGO.Get();
    OwnedCarComponent* comp = car ? car->GetComponent<OwnedCarComponent>() : nullptr;
    IStationLift* lift = StationLift();
    TuningManager* manager = TuningManager::Instance();
    AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate();
    if (!comp || !lift || !manager || !controller) {
        engine::LogError("CarLiftInteraction: the tuning visit needs a car, lift {}, the hand-over manager and the scene controller",
                         elevatorIndex);
        co_return;
    }
    if (controller->IsOpen()) {
        engine::LogWarning("CarLiftInteraction: '{}' is open; the tuning waits", controller->CurrentAdaptiveSceneName());
        co_return;
    }

    _isBusy = true;
    _currentCarComp = comp;
    const int liftId = lift->LiftId();
    // Switched off before the ride here, ahead of the call in StartVisit.
    if (ElevatorCarDetector* detector = _detector.Get()) detector->OffDetector();
    manager->BeginTuning(*car, true);
    manager->CarId = station::CarId(*comp);
    manager->SetInitialBreakdowns(&comp->Breakdowns);

    auto tuning = std::make_shared<TuningOrderData>();
    tuning->LevelOrder = orderLevel;
    tuning->CarName = comp->CarKey_OwnedCar;
    const glm::vec3 scale = car->GetTransform().LocalScale();
    engine::LogInfo("_currentCarGO.transform.Scale = ({}, {}, {})", scale.x, scale.y, scale.z);

    if (!skipLiftRaise) co_await RaiseOntoLift(*car, *lift);
    StartVisit(LiftTask::Tuning, liftId);

    SendAddScene data;
    // The component is resolved again after the ride. If it has gone, data.car is left as it was,
    // while the tuning order still carries the name taken earlier.
    if ((comp = _currentCarComp.Get())) data.car = comp->CarKey_OwnedCar;
    data.isTuning = true;
    data.tuningOrderData = tuning;
    if (AdaptiveSceneController* c = AdaptiveSceneController::GetOrCreate()) c->LoadTuningScene("TuningScene", data, true);
    _isBusy = false;
}

// Undoes the visit in reverse: lift down, car released and moved out, control given back, camera
// home, state cleared. The order matters, since each step relies on the one before.
engine::Routine CarLiftInteraction::HandleReturn() {
    _isBusy = true;
    // StartVisit hid this camera; it is needed again for the view of the lift and for the flight
    // back.
    SetShown(_cutsceneCamObj.Get(), true);
    // The car is still attached here, so it comes down with the lift.
    if (IStationLift* lift = StationLift()) co_await lift->MoveDownWithSound();

    engine::GameObject* car = _currentCarGO.Get();
    Torqa_CarController* controller = car ? car->GetComponentInChildren<Torqa_CarController>(true) : nullptr;
    if (car) {
        // Detached after the lift is down; released earlier, it would be left hanging at the upper
        // position.
        car->GetTransform().SetParent(nullptr, true);
        if (auto* body = car->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
        if (controller) controller->SetEnabled(true);
        // Without an exit point the car stays where the lift set it down.
        if (exitPoint.Get())
            co_await SmoothMove(&car->GetTransform(), exitPoint.Get()->Position(), moveDuration);
    }

    TuningManager* manager = TuningManager::Instance();
    if (manager) manager->OnPlayerData();
    // Looked up again after the move. Control comes back only now, so the player cannot steer
    // against the scripted movement.
    if ((car = _currentCarGO.Get())) {
        if ((controller = car->GetComponentInChildren<Torqa_CarController>(true))) controller->canControl = true;
        if (auto* comp = car->GetComponent<OwnedCarComponent>()) comp->LeaveRepairStation();
    }
    // On again while _currentCarGO is still set, so a car picked during the camera's flight does
    // not show the button yet.
    if (ElevatorCarDetector* detector = _detector.Get()) detector->OnDetector();
    if (manager) manager->CameraCutScene = nullptr;

    // _isBusy stays up until the camera is back, which keeps panel actions from starting
    // meanwhile.
    co_await ExitCutsceneCamera();

    _isOnLift = false;
    _isBusy = false;
    _currentTask = LiftTask::None;
    if (Inventory::PlayerCell* player = Player.Get()) player->isAnimstation = false;
    // The visit is over: a later close of a board or tuning order's scene must not reach this car.
    if ((manager = TuningManager::Instance())) manager->ReleaseHandOver();
    // Cleared last, because a null car is what lets OpenActionPanel begin the next visit.
    _currentCarGO = nullptr;
    _currentCarComp = nullptr;
}

// Gives the view back to the player: flies the temporary camera to the stored pose, destroys it
// and shows the player's camera and objects again.
engine::Routine CarLiftInteraction::ExitCutsceneCamera() {
    engine::GameObject* flight = _cutsceneCamObj.Get();
    // No flight was made or its camera is gone, so the player's view is simply switched on.
    if (!flight) {
        SetShown(ObjectOf(_mainCamera), true);
        for (const auto& object : playerObjectsToDisable) SetShown(object.Get(), true);
        co_return;
    }
    co_await Fly(&flight->GetTransform(), _mainCamPos, _mainCamRot, cutsceneDuration);
    // Destroyed only on arrival at the player's old pose, so the switch to the player's camera
    // shows no jump.
    if ((flight = _cutsceneCamObj.Get())) GetWorld().Destroy(flight);
    _cutsceneCamObj = nullptr;
    // Usually the same camera as the next line's; both are shown in case PlayerCamera was set to
    // another one during the visit.
    SetShown(ObjectOf(PlayerCamera), true);
    SetShown(ObjectOf(_mainCamera), true);
    for (const auto& object : playerObjectsToDisable) SetShown(object.Get(), true);
}

// Lists the station's settings and scene links. The running state of a visit, such as
// _currentCarGO, _isBusy and _isOnLift, is left out.
void CarLiftInteraction::Describe(engine::TypeBuilder<CarLiftInteraction>& t) {
    t.Field("Player", &CarLiftInteraction::Player);
    t.Field("PlayerCamera", &CarLiftInteraction::PlayerCamera);
    t.Field("cutsceneCameraPrefab", &CarLiftInteraction::cutsceneCameraPrefab);
    t.Field("interactCameraTarget", &CarLiftInteraction::interactCameraTarget);
    t.Field("cutsceneDuration", &CarLiftInteraction::cutsceneDuration);
    t.Field("playerObjectsToDisable", &CarLiftInteraction::playerObjectsToDisable);
    t.Field("interactButton", &CarLiftInteraction::interactButton);
    t.Field("elevatorManager", &CarLiftInteraction::elevatorManager);
    t.Field("elevatorIndex", &CarLiftInteraction::elevatorIndex);
    t.Field("orderLevel", &CarLiftInteraction::orderLevel);
    t.Field("carStartPoint", &CarLiftInteraction::carStartPoint);
    t.Field("entryPoint", &CarLiftInteraction::entryPoint);
    t.Field("exitPoint", &CarLiftInteraction::exitPoint);
    t.Field("moveDuration", &CarLiftInteraction::moveDuration);
    t.Field("catalog", &CarLiftInteraction::catalog);
    t.Field("NoOfferText", &CarLiftInteraction::NoOfferText);
}

}  // namespace game
