#pragma once
// The repair of an owned car from the lift zone: while a car stands in the
// zone and the player looks at the free owned-car repair lift, a repair button
// shows; pressing it turns the picked car into a repair order on that lift,
// raises the lift and opens the additive repair scene. When that scene closes
// the car comes back down, with the repair's result as its fitting.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "orders/station/station_links.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class ElevatorCarDetector;
class OwnedCarComponent;

class ElevatorRepairController final : public engine::Component, public engine::IInjectable {
public:
    /// The lift set's place of the owned-car repair lift.
    static constexpr int kRepairLift = 1;

    engine::Handle<engine::Button> repairButton;
    engine::Handle<engine::Transform> entryPoint;
    engine::Handle<engine::Transform> exitPoint;
    /// Resource name of the car catalogue whose offers give a car's repair shop.
    std::string catalog = "CarCatalog";
    /// Resource name of the car models' catalogue; not read.
    std::string carsData = "CarsData";
    /// The object of the lift set.
    engine::Handle<engine::GameObject> elevatorManager;
    TranslatableString NoOfferText{{{"en", "This car cannot be repaired at the lift"},
                                    {"ru", "Эту машину нельзя отремонтировать на подъёмнике"}}};
    TranslatableString LiftBusyText{{{"en", "The repair lift is locked or busy"},
                                     {"ru", "Подъёмник для ремонта закрыт или занят"}}};

    void OnRepairPressed();
    void OnRepairFinished(AdaptiveSceneController::SceneResult result);
    /// The lift under the screen centre, within 5 m, on "ElevatorLayer".
    bool TryGetHoveredElevator(IStationLift*& elev) const;

    /// A repair is under way (from the press until the car is back).
    bool IsRepairing() const { return _busy; }

    void Inject(engine::DiContainer& container) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<ElevatorRepairController>& t);

private:
    IStationLift* RepairLift() const;
    /// Unlocked and holding no order: free for an owned car.
    static bool IsFree(const IStationLift& lift);
    engine::Routine Repair();
    engine::Routine Finish(bool done, bool haveParts);
    void SetButtonShown(bool shown);

    /// Owned by the scene's container, which lives exactly as long as this scene.
    IStationOrders* _activateOrder = nullptr;
    engine::Handle<ElevatorCarDetector> _detector;
    engine::Handle<OwnedCarComponent> _currentCarComp;
    /// One close of the repair scene per press reaches the finished step.
    engine::Subscription _finished;
    bool _busy = false;
    bool _buttonShown = false;
};

}  // namespace game
