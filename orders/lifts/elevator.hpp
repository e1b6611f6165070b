#pragma once
// One car lift of the garage: a crosshair target that is locked or unlocked,
// holds at most one car (a repair order's car built with its damage and the
// part states its repair saved, or a tuning order's car with its saved
// fitting), and raises and lowers its platform with a looping sound.
#include <memory>
#include <string>
#include <vector>

#include "cars/parts/detail_data.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/select_notif_check.hpp"
#include "cars/root/car_selector.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"
#include "frame/interface/i_target.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/scene_flow/tuning_order_data.hpp"
#include "orders/lifts/contante.hpp"
#include "orders/model/order.hpp"
#include "orders/station/station_links.hpp"

namespace game {


class Elevator final : public ITarget, public IStationLift, public INotifCheck {
public:
    /// The record the repair scene saves for an order's car, as the lift reads it.
    using DetailsData = LoadCarOrder::DetailsData;
    using SerializableDetailsList = LoadCarOrder::SerializableDetailsList;

    /// Resource name of the car catalogue.
    std::string cars = "CarsData";
    /// Parent of the built car; the lift's own transform when unset.
    engine::Handle<engine::Transform> targetCar;
    /// The working lift body (shown when unlocked) and the locked-state object.
    engine::Handle<engine::GameObject> elevator;
    engine::Handle<engine::GameObject> mass;
    Contante contante;
    /// The marker that this locked lift can be unlocked; its owner is the lift, its source the lift set.
    SelectNotifCheck NotifActive;
    std::string movementClip;

    /// Raised with Id when the crosshair clicks the unlocked lift.
    engine::Event<int> RejectCar;
    /// Raised with Id when the crosshair selects the unlocked lift.
    engine::Event<int> SelectElevator;

    /// Position in the lift set.
    int Id = 0;
    int LiftId() const override { return Id; }
    bool IsActive() const override { return _isActive; }
    /// The level shown on the lock sign.
    int UnlockBefor() const override { return _unlockBefor; }
    /// The crosshair selects this unlocked lift and it holds a repair order.
    bool IsNotif() const override { return _isNotif; }
    /// Raised when IsNotif may have changed.
    engine::Event<>& NotifCheck() override { return _notifCheck; }
    std::shared_ptr<const Order> CurrentOrder() const override { return _currentOrder; }
    void SetCurrentOrder(std::shared_ptr<const Order> order) override { _currentOrder = std::move(order); }
    const std::shared_ptr<const TuningOrderData>& TuningOrder() const { return _tuningOrder; }
    bool HasTuningOrder() const override { return _tuningOrder != nullptr; }
    /// The car on the lift; none when it holds no car.
    engine::Handle<CarSelector> Car() const { return _view; }
    bool HasCar() const { return static_cast<bool>(_view); }
    /// The car on the lift is a tuning order's car.
    bool HoldsTuningCar() const { return HasCar() && _carIsTuning; }
    /// The part-state key of the current repair order; empty without one.
    const std::string& CarDetailsSaveKey() const { return _carDetailsSave; }

    /// Builds (true) or removes (false) the repair order's car.
    void SetCar(bool isOn) override;
    void SetTuningCar(bool isOn, std::shared_ptr<const TuningOrderData> data);
    /// Removes the tuning car and forgets the tuning order.
    void DestroyTuningCar();
    /// Unlocks the lift and clears its repair order.
    void ActivateElevator();
    void ActivateTuningElevator(std::shared_ptr<const TuningOrderData> tuningOrder);

    engine::Task<void> MoveUpWithSound() override;
    engine::Task<void> MoveDownWithSound() override;
    /// The saved part states of the current order onto `car`.
    void LoadDetails(CarSelector& car);
    /// After one physics step, rebuilds the repair car from its order and saved part states.
    engine::Routine WaitSaveData();
    void UpdateRepairCar();
    /// Reloads the tuning car's fitting 100 ms after a tuning close.
    void UpdateTuningCar(AdaptiveSceneController::SceneResult result);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<Elevator>& t);

private:
    void OnSelect(ITarget* target);
    void OnClick(ITarget* target);
    void SetUnlockedLook();
    CarSelector* SpawnCar(const std::string& key);
    void RemoveCar();
    engine::Routine ReloadTuningFitting();

    engine::Handle<engine::AudioSource> _audioSource;
    engine::Handle<CarSelector> _view;
    bool _carIsTuning = false;
    int _unlockBefor = 0;
    bool _isActive = false;
    bool _isNotif = false;
    std::shared_ptr<const Order> _currentOrder;
    std::shared_ptr<const TuningOrderData> _tuningOrder;
    std::string _carDetailsSave;
    engine::Event<> _notifCheck;
    engine::Subscription _select;
    engine::Subscription _click;
    engine::Subscription _tuningClosed;
};

}  // namespace game
