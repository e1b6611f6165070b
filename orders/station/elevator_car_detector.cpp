/*
 * Keeps track of the owned cars inside a trigger zone and lets the player pick one by looking at
 * it. Trigger events record which collider belongs to which car, and TryAdmit, called on entry and
 * again by the periodic Rescan, decides which of those cars count as being in the zone. Update
 * casts a ray from the screen centre and hands the admitted car it hits, or none, to SetLooked,
 * which switches the effects and the button. SelectLookedCar, reached by key or button, then
 * raises CarSelected for that car.
 */
#include "orders/station/elevator_car_detector.hpp"

#include <algorithm>

#include "cars/owned/owned_car_component.hpp"
#include "driving/vehicle/torqa_car_controller.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "orders/station/station_car.hpp"

namespace game {
namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

/// The owned car a collider belongs to: through its body when it has one, else the collider itself.
OwnedCarComponent* CarOf(const engine::Collider& collider) {
    const engine::GameObject* from = &collider.GetGameObject();
    if (engine::Rigidbody* body = collider.AttachedRigidbody()) {
        // A body whose own object has no collider is passed over, and the search starts from the
        // touched collider's object.
        if (body->GetGameObject().GetComponent<engine::Collider>()) from = &body->GetGameObject();
    }
    return from->GetComponentInParent<OwnedCarComponent>(true);
}

}  // namespace

// Entries of destroyed cars stay listed until the next admission clears them, so the list's size
// alone does not tell whether a car is inside.
bool ElevatorCarDetector::CarInside() const {
    return std::any_of(_carsInZone.begin(), _carsInZone.end(), [](const auto& car) { return car.Get() != nullptr; });
}

bool ElevatorCarDetector::IsInZone(const engine::GameObject* car) const {
    return car && std::any_of(_carsInZone.begin(), _carsInZone.end(), [&](const auto& h) {
               const OwnedCarComponent* c = h.Get();
               return c && &c->GetGameObject() == car;
           });
}

OwnedCarComponent* ElevatorCarDetector::LookedCar() const { return _lookedCar.Get(); }

// Serves two callers: TryAdmit, to avoid admitting a car twice, and Update, to ignore cars outside
// the zone.
bool ElevatorCarDetector::Admitted(const OwnedCarComponent& car) const {
    return std::any_of(_carsInZone.begin(), _carsInZone.end(), [&](const auto& h) { return h.Get() == &car; });
}

void ElevatorCarDetector::OnDetector() {
    if (engine::Collider* col = _col.Get()) col->SetEnabled(true);
    SetShown(Blue_FX, !CarInside());
    SetShown(Green_FX, false);
    SetShown(selectButton, false);
}

void ElevatorCarDetector::OffDetector() {
    SetShown(Blue_FX, false);
    SetShown(Green_FX, false);
    SetShown(selectButton, false);
    // Update returns early while the collider is off, so it cannot switch the effects back on.
    if (engine::Collider* col = _col.Get()) col->SetEnabled(false);
}

void ElevatorCarDetector::SelectLookedCar() {
    OwnedCarComponent* car = _lookedCar.Get();
    if (!car) return;
    // Set before the event is raised, so it already names this car while listeners run.
    _lastCar = &car->GetGameObject();
    CarSelected.Raise(&car->GetGameObject());
    // The button stays hidden while the player keeps looking at the same car, because SetLooked
    // acts only on a change.
    SetShown(selectButton, false);
    engine::LogInfo("ElevatorCarDetector: Selected car '{}' as LastCar.", car->GetGameObject().Name());
}

// Returns true only for a new admission. Rescan calls this again and again for the same cars, and
// the Admitted check keeps CarEntered from being raised each time.
bool ElevatorCarDetector::TryAdmit(OwnedCarComponent& car) {
    const engine::GameObject& go = car.GetGameObject();
    const auto* controller = go.GetComponentInChildren<Torqa_CarController>(true);
    if (!controller) return false;
    if (controller->OnForkLift) return false;  // carried on the tow-truck bed
    if (station::IsTowTruck(car)) return false;
    if (Admitted(car)) return false;
    // Dropping dead entries first makes a size of 1 below mean the only live car; one dead entry
    // plus the new car would give 2.
    std::erase_if(_carsInZone, [](const auto& h) { return h.Get() == nullptr; });
    _carsInZone.emplace_back(&car);
    CarEntered.Raise(&car.GetGameObject());
    if (_carsInZone.size() == 1) SetShown(Blue_FX, true);
    return true;
}

void ElevatorCarDetector::OnTriggerEnter(engine::Collider& other) {
    OwnedCarComponent* car = CarOf(other);
    if (!car) return;
    const bool known = std::any_of(_colliderToCar.begin(), _colliderToCar.end(),
                                   [&](const auto& entry) { return entry.first.Get() == &other; });
    // The collider is recorded even when TryAdmit refuses its car, because Rescan retries from
    // this list.
    if (!known) _colliderToCar.emplace_back(&other, car);
    TryAdmit(*car);
}

void ElevatorCarDetector::OnTriggerExit(engine::Collider& other) {
    auto it = std::find_if(_colliderToCar.begin(), _colliderToCar.end(),
                           [&](const auto& entry) { return entry.first.Get() == &other; });
    if (it == _colliderToCar.end()) return;
    OwnedCarComponent* car = it->second.Get();
    // Erased before the null test, so the entry of a destroyed car goes too.
    _colliderToCar.erase(it);
    if (!car) return;
    auto inZone = std::find_if(_carsInZone.begin(), _carsInZone.end(), [&](const auto& h) { return h.Get() == car; });
    // A car that was refused never entered the list, so its leaving raises no event.
    if (inZone == _carsInZone.end()) return;
    _carsInZone.erase(inZone);
    // The event names no car. The list is already updated, so a listener can ask IsInZone whether
    // its own car is still there.
    CarExited.Raise();
    if (_lookedCar.Get() == car) SetLooked(nullptr);
    if (!CarInside()) {
        SetShown(Blue_FX, true);
        SetShown(Green_FX, false);
        SetShown(selectButton, false);
    }
}

engine::Routine ElevatorCarDetector::Rescan() {
    for (;;) {
        // An interval of zero or less falls back to 0.2 seconds, so the endless loop still pauses
        // between passes.
        co_await engine::WaitForSeconds(rescanInterval > 0.f ? rescanInterval : 0.2f);
        // A car set down inside the zone (off the tow-truck bed) never enters it again.
        const auto known = _colliderToCar;
        // Walks a copy, since TryAdmit raises CarEntered and a listener could change the original
        // list during the loop.
        for (const auto& entry : known) {
            if (OwnedCarComponent* car = entry.second.Get()) TryAdmit(*car);
        }
    }
}

// Update calls this every frame, but the early return limits events to changes: 100 frames on one
// car raise LookAtCarChanged once.
void ElevatorCarDetector::SetLooked(OwnedCarComponent* car) {
    if (_lookedCar.Get() == car) return;
    _lookedCar = car;
    SetShown(Green_FX, car != nullptr);
    SetShown(selectButton, car != nullptr);
    if (car) SetShown(Blue_FX, false);
    else if (!CarInside()) SetShown(Blue_FX, true);
    LookAtCarChanged.Raise(car ? &car->GetGameObject() : nullptr);
}

void ElevatorCarDetector::Update() {
    engine::Collider* col = _col.Get();
    if (!col || !col->Enabled()) return;
    engine::Camera* cam = playerCamera.Get();
    if (!cam) cam = engine::Camera::Main(GetWorld());
    if (!CarInside() || !cam) {
        SetLooked(nullptr);
        return;
    }
    OwnedCarComponent* looked = nullptr;
    engine::RaycastHit hit;
    const engine::Ray ray = cam->ViewportPointToRay({0.5f, 0.5f});
    // Triggers are ignored, otherwise the zone's own trigger collider could stop the ray before it
    // reaches a car.
    if (engine::Physics::Raycast(GetWorld(), ray, hit, rayDistance, raycastMask, engine::QueryTriggerInteraction::Ignore)) {
        if (engine::Collider* hitCol = hit.collider.Get()) {
            OwnedCarComponent* car = hitCol->GetGameObject().GetComponentInParent<OwnedCarComponent>(true);
            if (car && Admitted(*car)) looked = car;
        }
    }
    SetLooked(looked);
    // Comes after SetLooked because SelectLookedCar reads the stored car, not this local one.
    if (looked && GetWorld().Input().GetKeyDown(selectKey)) SelectLookedCar();
}

void ElevatorCarDetector::Awake() {
    if (!_col.Get()) _col = GetGameObject().GetComponent<engine::Collider>();
    // The enter and exit callbacks need a trigger, so a solid collider is turned into one.
    if (engine::Collider* col = _col.Get(); col && !col->IsTrigger()) col->SetIsTrigger(true);
    if (engine::Button* b = selectButton.Get()) b->onClick.AddListener(this, &ElevatorCarDetector::SelectLookedCar);
}

void ElevatorCarDetector::OnEnable() { _rescan = StartCoroutine(Rescan()); }

void ElevatorCarDetector::OnDisable() {
    if (_rescan) StopCoroutine(_rescan);
    // Clearing the handle keeps a later disable from stopping a coroutine that has already ended.
    _rescan = {};
}

// Registers the settings only; the collider, the zone lists and the looked-at car are run-time
// state and stay out.
void ElevatorCarDetector::Describe(engine::TypeBuilder<ElevatorCarDetector>& t) {
    t.Field("Blue_FX", &ElevatorCarDetector::Blue_FX);
    t.Field("Green_FX", &ElevatorCarDetector::Green_FX);
    t.Field("selectButton", &ElevatorCarDetector::selectButton);
    t.Field("playerCamera", &ElevatorCarDetector::playerCamera);
    t.Field("rayDistance", &ElevatorCarDetector::rayDistance);
    t.Field("raycastMask", &ElevatorCarDetector::raycastMask);
    t.Field("selectKey", &ElevatorCarDetector::selectKey);
    t.Field("rescanInterval", &ElevatorCarDetector::rescanInterval);
}

}  // namespace game
