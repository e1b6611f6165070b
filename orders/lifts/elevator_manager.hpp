#pragma once
// The garage's car lifts as one ordered set: numbers them, unlocks them by a
// click on a locked lift or at a level-up, restores at start which lifts are
// unlocked and which accepted orders they hold (by each order's identifier),
// restores the tuning lift's car, saves the set, chooses the lift for a newly
// accepted order and follows the tuning order's accept, refusal and time-out.
//
// Fixed roles by index: 0 the first order lift (unlocked at every start),
// 1 the owned-car repair lift (never given a board order), 2 the tuning lift
// (not counted among order lifts), 3 and up further order lifts.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/routine/task.hpp"
#include "frame/scene_flow/tuning_order_data.hpp"
#include "orders/lifts/elevator.hpp"

namespace game {

class Level;
class OrdersModel;
class ActiveOrders;
class OrderTuningView;
class TuningOrderConfig;

class ElevatorManager final : public engine::Component, public engine::IInjectable {
public:
    static constexpr int kFirstOrderLift = 0;
    static constexpr int kRepairLift = 1;
    static constexpr int kTuningLift = 2;

    /// The saved state of one lift. `OrderId` is the accepted order's identifier;
    /// `CurrentOrder` (its breakdown parts) is kept for saves written before it.
    struct ElevatorData {
        bool IsActive = false;
        std::vector<std::string> CurrentOrder;
        std::string OrderId;
        static void Describe(engine::TypeBuilder<ElevatorData>& t) {
            t.Field("IsActive", &ElevatorData::IsActive);
            t.Field("CurrentOrder", &ElevatorData::CurrentOrder);
            t.Field("OrderId", &ElevatorData::OrderId);
        }
    };
    struct SerializableElevatorList {
        std::vector<ElevatorData> elevators;
        static void Describe(engine::TypeBuilder<SerializableElevatorList>& t) {
            t.Field("elevators", &SerializableElevatorList::elevators);
        }
    };

    /// Entry i: the player level from which i + 1 order lifts are allowed.
    std::vector<int> levelActive = {1, 1, 1, 1};
    /// Declared lift count; nothing reads it.
    int MaxElevators = 4;
    /// The lifts; the index is the lift's Id.
    std::vector<engine::Handle<Elevator>> Elevators;
    /// Resource name of the tuning order catalogue.
    std::string config = "TuningOrderConfig";
    std::string elevatorsNameSave = "elevators";

    /// Raised when IsNotif may have changed.
    engine::Event<> NotifCheck;
    /// More lifts may be unlocked now.
    bool IsNotif() const { return _isNotif; }

    /// Unlocked lifts other than index 0 and index 2.
    int GetCountElevator() const;
    /// The number of order lifts the player's level allows.
    int GetCountElevatorOnLevel() const;
    bool IsElevatorMin() const { return GetCountElevator() < GetCountElevatorOnLevel(); }
    /// The lift for a newly accepted order: unlocked, not the repair lift, with
    /// no repair order, no tuning order and no car on it. Null when none is free.
    Elevator* GetFreeElevatorId() const;
    /// Null for an index outside the set or a lift that is gone.
    Elevator* SetFreeElevatorId(int id) const;
    Elevator* GetRepairElevator() const { return SetFreeElevatorId(kRepairLift); }
    Elevator* GetTuningElevator() const { return SetFreeElevatorId(kTuningLift); }
    /// The lift holding this accepted order (by identity); null when none does.
    Elevator* FindElevatorOf(const Order* order) const;
    /// The accepted tuning order; null when none is accepted or its key is unknown.
    std::shared_ptr<const TuningOrderData> GetSaveTuningOrder() const;

    void LoadElevators();
    void LoadTuningElevator();
    void SaveElevators();
    void UnlockElevators();

    void OnAcceptTuningOrder(OrderTuningView* tuning);
    void OnRefuseElevator();
    void Subscribe();
    void UnSubscribe();

    void Inject(engine::DiContainer& container) override;
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<ElevatorManager>& t);

private:
    void OnClick(ITarget* target);
    void OnLevelUp(int level);
    void RaiseNotif();
    engine::Routine RefuseTuningLift();
    std::string SaveText() const;

    // Owned by the garage scene's container, which lives exactly as long as this scene.
    engine::Handle<Level> _level;
    OrdersModel* _orders = nullptr;
    ActiveOrders* _ordersActive = nullptr;
    std::shared_ptr<const TuningOrderConfig> _config;
    bool _isNotif = false;
    engine::Subscription _click;
    engine::Subscription _levelUp;
    engine::Subscription _tuningAccepted;
    engine::Subscription _tuningRefused;
    engine::Subscription _tuningTimedOut;
};

}  // namespace game
