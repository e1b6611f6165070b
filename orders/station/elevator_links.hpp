#pragma once
// The garage's own lifts and lift set, and the order presenter, as the station
// and the lift zone ask for them: thin views that read as nothing once what
// they show is gone.
#include <memory>

#include "engine/core/handle.hpp"
#include "orders/station/station_links.hpp"

namespace game {

class ActivateOrder;
class Elevator;
class ElevatorManager;

class ElevatorStationLift final : public IStationLift {
public:
    explicit ElevatorStationLift(Elevator& elevator);
    const Elevator* Target() const;

    int LiftId() const override;
    bool IsActive() const override;
    std::shared_ptr<const Order> CurrentOrder() const override;
    void SetCurrentOrder(std::shared_ptr<const Order> order) override;
    bool HasTuningOrder() const override;
    int UnlockBefor() const override;
    void SetCar(bool isOn) override;
    engine::Transform* CarPlace() const override;
    engine::Task<void> MoveUpWithSound() override;
    engine::Task<void> MoveDownWithSound() override;

private:
    engine::Handle<Elevator> _elevator;
};

class ActivateOrderLink final : public IStationOrders {
public:
    explicit ActivateOrderLink(ActivateOrder& presenter) : _presenter(&presenter) {}
    void StartRepairOnElevator(int elevatorId) override;

private:
    /// Owned by the garage scene's container, which outlives every component of the scene.
    ActivateOrder* _presenter;
};

}  // namespace game
