#pragma once
// What the lift station and the lift zone ask of a car lift, of the lift set
// and of the order presenter. The station and the zone hold the lift set's
// object; the set is found on it by interface, so a scene's lift set and a
// test's stand-in serve alike.
#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/routine/task.hpp"

namespace engine {
class World;
}

namespace game {

struct Order;

/// One car lift as the station and the zone use it.
class IStationLift {
public:
    virtual ~IStationLift() = default;
    /// The lift's place in its set.
    virtual int LiftId() const = 0;
    /// Unlocked.
    virtual bool IsActive() const = 0;
    /// The repair order on the lift; null when none.
    virtual std::shared_ptr<const Order> CurrentOrder() const = 0;
    virtual void SetCurrentOrder(std::shared_ptr<const Order> order) = 0;
    /// A tuning order sits on the lift.
    virtual bool HasTuningOrder() const = 0;
    /// The level shown on the lift's lock sign.
    virtual int UnlockBefor() const = 0;
    /// Builds (true) or removes (false) the lift's own copy of its order's car.
    virtual void SetCar(bool isOn) = 0;
    /// Complete when the platform has arrived.
    virtual engine::Task<void> MoveUpWithSound() = 0;
    virtual engine::Task<void> MoveDownWithSound() = 0;
};

/// The garage's ordered set of lifts.
class IStationLiftSet {
public:
    virtual ~IStationLiftSet() = default;
    /// Null when the set has no lift at that index.
    virtual IStationLift* LiftAt(int index) const = 0;
    /// The lift that holds the tuning order's car; null when the set has none.
    virtual IStationLift* TuningLift() const = 0;
};

/// The order presenter's part in a visit the station or the zone starts.
class IStationOrders {
public:
    virtual ~IStationOrders() = default;
    /// Saves the money and hides the window switcher and the walking player.
    virtual void StartRepairOnElevator(int elevatorId) = 0;
};

/// The lift set on `holder`; when no holder is set, the scene's lift set; null when there is none.
IStationLiftSet* LiftSetOn(engine::World& world, engine::GameObject* holder);

/// The lift that `hit` belongs to: on it or on one of its parents; null when none.
inline IStationLift* LiftOf(const engine::GameObject* hit) {
    return hit ? hit->GetComponentInParent<IStationLift>(true) : nullptr;
}

/// The lift under the screen centre of the main camera within `maxDistance`, on the layer
/// "ElevatorLayer"; null when none (or no camera, or no such layer).
IStationLift* HoveredLift(engine::World& world, float maxDistance = 5.f);

}  // namespace game
