/*
 * Runs one lift from lock to car: it unlocks, builds or removes a single car, and moves the
 * platform while a sound plays. An order arrives first, through SetCurrentOrder or as a
 * TuningOrderData, and SpawnCar turns its car name into an object held in _view. _view and
 * _carIsTuning together decide which kind of order may remove the car. After a repair or tuning
 * visit, a coroutine waits briefly and then rebuilds the car or reloads its fitting.
 */
#include "orders/lifts/elevator.hpp"

#include "cars/catalogue/cars_data.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "frame/interface/input_callback.hpp"
#include "orders/model/part_state_key.hpp"

namespace game {

namespace {
/// How close the platform must be to its point for a move to be skipped.
constexpr float kAtPoint = 0.1f;
}  // namespace

// Id, the orders and the car are not described: ElevatorManager assigns Id and restores the orders
// in its Start.
void Elevator::Describe(engine::TypeBuilder<Elevator>& t) {
    t.Base<ITarget>();
    t.Field("cars", &Elevator::cars);
    t.Field("targetCar", &Elevator::targetCar);
    t.Field("elevator", &Elevator::elevator);
    t.Field("mass", &Elevator::mass);
    t.Field("contante", &Elevator::contante);
    t.Field("NotifActive", &Elevator::NotifActive);
    t.Field("movementClip", &Elevator::movementClip);
    t.Field("UnlockBefor", &Elevator::UnlockBefor);
}

// A missing platform target is only reported here; both movers test it again and complete without
// moving.
void Elevator::Awake() {
    if (!contante.Target)
        engine::LogError("Elevator: не найден компонент Contante ни в себе, ни в дочерних объектах!");
    if (auto* source = GetGameObject().GetComponent<engine::AudioSource>()) {
        _audioSource = engine::Handle<engine::AudioSource>(source);
        if (!movementClip.empty()) source->SetClip(movementClip);
        // Looping lets one Play cover a move of any length; the movers call Stop when the move
        // ends.
        source->SetLoop(true);
    }
}

void Elevator::Start() {
    _select = InputCallback::SelectPointer().Subscribe(this, &Elevator::OnSelect);
    _click = InputCallback::ClickPointer().Subscribe(this, &Elevator::OnClick);
    _isNotif = false;
    NotifCheck.Raise();
    StartCoroutine(MoveDownWithSound());
    if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate())
        _tuningClosed = controller->CloseTuningSceneAction.Subscribe(this, &Elevator::UpdateTuningCar);
}

// The subscriptions were made with this lift's pointer, so they must end before the lift is gone.
void Elevator::OnDestroy() {
    _select.Reset();
    _click.Reset();
    _tuningClosed.Reset();
}

// Selecting a locked lift still raises NotifCheck, with the flag false, but does not raise
// SelectElevator.
void Elevator::OnSelect(ITarget* target) {
    if (target == this) {
        _isNotif = _isActive && _currentOrder != nullptr;
        NotifCheck.Raise();
        if (_isActive) SelectElevator.Raise(Id);
        return;
    }
    // Going straight from one lift to another leaves this lift's flag as it was.
    if (dynamic_cast<Elevator*>(target)) return;
    // A null target also gets here, because dynamic_cast of null gives null.
    _isNotif = false;
    NotifCheck.Raise();
}

// Clicks on a locked lift are left to ElevatorManager::OnClick, which may unlock it.
void Elevator::OnClick(ITarget* target) {
    if (target == this && _isActive) RejectCar.Raise(Id);
}

// Looks the key up in the catalogue, loads the template and instantiates it. Each failure returns
// null with _view unchanged. The caller sets _carIsTuning, since the key alone does not tell which
// kind of order the car serves.
CarSelector* Elevator::SpawnCar(const std::string& key) {
    engine::World& world = GetWorld();
    std::shared_ptr<const CarsData> catalogue = world.GetContent().Load<CarsData>(cars);
    const CarEntry* entry = catalogue ? catalogue->Find(key) : nullptr;
    if (!entry) {
        engine::LogError("Elevator: не найден CarEntry для ключа {}", key);
        return nullptr;
    }
    engine::GameObject* tmpl = LoadCarTemplate(world.GetContent(), entry->ShopPrefab);
    if (!tmpl) return nullptr;
    engine::Transform* parent = targetCar ? targetCar.Get() : &GetGameObject().GetTransform();
    engine::GameObject* car = world.Instantiate(*tmpl, parent);
    CarSelector* selector = car ? car->GetComponent<CarSelector>() : nullptr;
    if (!selector) {
        engine::LogError("Elevator: the car template '{}' has no CarSelector", entry->ShopPrefab);
        // An instance without a CarSelector cannot be held in _view, so RemoveCar could not reach
        // it later; it is destroyed here.
        if (car) world.Destroy(car);
        return nullptr;
    }
    _view = engine::Handle<CarSelector>(selector);
    return selector;
}

// _view is emptied at once, so a new car can be built in the same call chain, whenever Destroy
// takes effect. The orders stay as they are.
void Elevator::RemoveCar() {
    if (CarSelector* car = _view.Get()) GetWorld().Destroy(&car->GetGameObject());
    _view = {};
    _carIsTuning = false;
}

// Repeated calls change nothing: true returns if a car is present, false if none is.
// SetCurrentOrder must come before a call with true, because the car name and damage are read from
// the order.
void Elevator::SetCar(bool isOn) {
    if (!isOn) {
        if (!_view) return;
        // A tuning car goes only with its tuning order (DestroyTuningCar), never
        // with a repair order that happens to be on this lift.
        if (_carIsTuning) {
            engine::LogWarning("Elevator {}: the car on the lift is a tuning car; a repair order does not remove it", Id);
            return;
        }
        engine::LogInfo("currentCar = null");
        RemoveCar();
        return;
    }
    if (_view) return;
    if (!_currentOrder) {
        engine::LogError("Elevator {}: no repair order to build a car for", Id);
        return;
    }
    CarSelector* car = SpawnCar(_currentOrder->Car);
    if (!car) return;
    _carIsTuning = false;
    // The order's damage goes on first and LoadDetails then lays the saved states over it. In the
    // reverse order, damage already repaired would return.
    car->ApplyBreakdowns(_currentOrder->Breakdowns);
    _carDetailsSave = PartStateKey(*_currentOrder);
    LoadDetails(*car);
}

// Records and parts are matched by index. With 5 records and 3 parts, the first 3 records are
// used; parts beyond the records keep the state ApplyBreakdowns gave them.
void Elevator::LoadDetails(CarSelector& car) {
    const std::vector<DetailView*> parts = car.Details();
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (_carDetailsSave.empty() || !prefs.HasKey(_carDetailsSave)) {
        engine::LogInfo("Нет сохраненных данных о деталях.");
        return;
    }
    std::optional<SerializableDetailsList> saved =
        engine::JsonUtility::FromJson<SerializableDetailsList>(prefs.GetString(_carDetailsSave), _carDetailsSave);
    if (!saved) {
        engine::LogError("Не удалось загрузить данные о деталях.");
        return;
    }
    engine::LogInfo("LoadDetails + {}", car.GetGameObject().Name());
    for (std::size_t i = 0; i < saved->details.size() && i < parts.size(); ++i) {
        DetailView* part = parts[i];
        // A null part still uses up its index, so later records stay paired with their own parts.
        if (!part) continue;
        const DetailsData& record = saved->details[i];
        part->SetDetail(record.DetailBreak);
        part->IsSet = record.IsSet;
        part->GetGameObject().SetActive(record.IsSet);
        part->BaseMaterial();
    }
}

// On an occupied lift the new data is dropped and the old tuning order stays. On an empty one the
// order is stored even when the car cannot be built, and null data just clears it.
void Elevator::SetTuningCar(bool isOn, std::shared_ptr<const TuningOrderData> data) {
    if (!isOn) {
        DestroyTuningCar();
        return;
    }
    if (_view) return;
    _tuningOrder = std::move(data);
    if (!_tuningOrder) return;
    const std::string& name = _tuningOrder->CarName;
    engine::LogError("SpawnCar: {}", name);
    engine::LogInfo("Elevator: включаем машину {}", name);
    if (CarSelector* car = SpawnCar(name)) {
        _carIsTuning = true;
        // This is the selector's own loading, not Elevator::LoadDetails, which reads repair part
        // states.
        car->LoadDetails();
    }
}

// A repair car blocks only the removal: the tuning order is forgotten while the car stays.
void Elevator::DestroyTuningCar() {
    // With no car on the lift the tuning order stays, as a refused visit never built one.
    if (!_view) return;
    if (!_carIsTuning) {
        engine::LogWarning("Elevator {}: the car on the lift belongs to a repair order; it stays", Id);
        _tuningOrder = nullptr;
        return;
    }
    RemoveCar();
    _tuningOrder = nullptr;
}

// Nothing in this class sets _isActive back to false, so an unlocked lift stays unlocked for the
// object's life.
void Elevator::SetUnlockedLook() {
    _isActive = true;
    if (engine::GameObject* body = elevator.Get()) body->SetActive(true);
    if (engine::GameObject* locked = mass.Get()) locked->SetActive(false);
}

// This clears the repair order, so it has to run before SetCurrentOrder when a lift is restored.
// ActivateTuningElevator leaves the repair order alone.
void Elevator::ActivateElevator() {
    _currentOrder = nullptr;
    SetUnlockedLook();
}

void Elevator::ActivateTuningElevator(std::shared_ptr<const TuningOrderData> tuningOrder) {
    _tuningOrder = std::move(tuningOrder);
    SetUnlockedLook();
}

// The clip and the audio source are required here: without either, the platform stays where it is.
// MoveUpWithSound requires only the target.
engine::Task<void> Elevator::MoveDownWithSound() {
    if (movementClip.empty()) {
        engine::LogError("Elevator: поле movementClip не назначено в инспекторе!");
        co_return;
    }
    if (!_audioSource) {
        engine::LogError(
            "Elevator: _audioSource == null — добавьте компонент AudioSource на объект с компонентом Elevator!");
        co_return;
    }
    if (!contante.Target) {
        engine::LogError(
            "Elevator: contante.Target не задан — проверьте, что внутренняя логика Contante инициализирует Target!");
        co_return;
    }
    if (glm::distance(contante.Target->LocalPosition(), contante.PointDown) <= kAtPoint) co_return;
    // The lift may go while the platform moves: only the handle is read after the wait.
    engine::Handle<engine::AudioSource> sound = _audioSource;
    if (auto* s = sound.Get()) s->Play();
    co_await contante.MoveDown();
    if (auto* s = sound.Get()) s->Stop();
}

engine::Task<void> Elevator::MoveUpWithSound() {
    if (!contante.Target) co_return;
    // MoveUp also stops within 0.1 of the point, so a call after a finished move returns silently.
    // With PointUp at height 1.8, a platform at 1.72 is 0.08 away and is not moved.
    if (glm::distance(contante.Target->LocalPosition(), contante.PointUp) <= kAtPoint) co_return;
    engine::Handle<engine::AudioSource> sound = _audioSource;
    if (auto* s = sound.Get()) s->Play();
    co_await contante.MoveUp();
    if (auto* s = sound.Get()) s->Stop();
}

engine::Routine Elevator::WaitSaveData() {
    // The lift may be destroyed during the wait, so it is reached through a handle afterwards and
    // not through this.
    engine::Handle<Elevator> self(this);
    // The repair scene writes the part states as it unloads.
    co_await engine::WaitForFixedUpdate();
    Elevator* lift = self.Get();
    if (!lift || !lift->_view) co_return;
    // Only a repair order's car is rebuilt: a tuning car, or a lift without a
    // repair order, would be destroyed for an order that is not there.
    if (lift->_carIsTuning || !lift->_currentOrder) co_return;
    engine::LogInfo("UpdateRepairCar");
    // SetCar(true) does nothing while a car is present, so the old one has to go first. The
    // rebuild then reads the saved part states again.
    lift->RemoveCar();
    lift->SetCar(true);
}

// On an inactive object the request is dropped, not kept for later.
void Elevator::UpdateRepairCar() {
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(WaitSaveData());
}

void Elevator::UpdateTuningCar(AdaptiveSceneController::SceneResult) {
    if (GetGameObject().ActiveInHierarchy()) StartCoroutine(ReloadTuningFitting());
}

engine::Routine Elevator::ReloadTuningFitting() {
    co_await engine::WaitForSecondsRealtime(0.1);
    // The car is looked up after the wait, so one removed in the meantime is skipped.
    if (CarSelector* car = _view.Get()) car->LoadDetails();
}

}  // namespace game
