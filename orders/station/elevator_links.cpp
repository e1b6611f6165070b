/*
 * Forwards the station's lift and order interfaces to the real lift and the order presenter. The
 * lift is held by handle and resolved on every call, so once it is gone the getters give neutral
 * answers and the setters do nothing.
 */
#include "orders/station/elevator_links.hpp"

#include "orders/lifts/elevator.hpp"
#include "orders/presenter/activate_order.hpp"

namespace game {

ElevatorStationLift::ElevatorStationLift(Elevator& elevator) : _elevator(&elevator) {}

const Elevator* ElevatorStationLift::Target() const { return _elevator.Get(); }

// A lift that is gone reads as -1.
int ElevatorStationLift::LiftId() const {
    const Elevator* e = _elevator.Get();
    return e ? e->Id : -1;
}

bool ElevatorStationLift::IsActive() const {
    const Elevator* e = _elevator.Get();
    return e && e->IsActive();
}

std::shared_ptr<const Order> ElevatorStationLift::CurrentOrder() const {
    const Elevator* e = _elevator.Get();
    return e ? e->CurrentOrder() : nullptr;
}

void ElevatorStationLift::SetCurrentOrder(std::shared_ptr<const Order> order) {
    if (Elevator* e = _elevator.Get()) e->SetCurrentOrder(std::move(order));
}

// Either a tuning order or a tuning car still on the lift is enough, so the lift does not count as
// free until both are gone.
bool ElevatorStationLift::HasTuningOrder() const {
    const Elevator* e = _elevator.Get();
    return e && (e->TuningOrder() || e->HoldsTuningCar());
}

int ElevatorStationLift::UnlockBefor() const {
    const Elevator* e = _elevator.Get();
    return e ? e->UnlockBefor() : 0;
}

void ElevatorStationLift::SetCar(bool isOn) {
    if (Elevator* e = _elevator.Get()) e->SetCar(isOn);
}

// Falls back to the lift's own transform when no car spot is assigned; null only when the lift is
// gone.
engine::Transform* ElevatorStationLift::CarPlace() const {
    const Elevator* e = _elevator.Get();
    if (!e) return nullptr;
    if (engine::Transform* spot = e->targetCar.Get()) return spot;
    return &e->GetTransform();
}

// With the lift gone the task completes without waiting for anything.
engine::Task<void> ElevatorStationLift::MoveUpWithSound() {
    if (Elevator* e = _elevator.Get()) co_await e->MoveUpWithSound();
}

engine::Task<void> ElevatorStationLift::MoveDownWithSound() {
    if (Elevator* e = _elevator.Get()) co_await e->MoveDownWithSound();
}

// Called through a plain pointer without a check, so the presenter has to outlive this link.
void ActivateOrderLink::StartRepairOnElevator(int elevatorId) { _presenter->StartRepairOnElevator(elevatorId); }

}  // namespace game
