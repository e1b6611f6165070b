#pragma once
// The lift station of the garage: takes one of the player's own cars from the
// lift zone into the repair or tuning scene. A short camera flight moves the
// view to a vantage point, the car is frozen on the station's lift and a
// panel offers Repair, Tuning and Return; Return lowers the lift, rolls the
// car out and flies the camera back to the player.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/di/di_interfaces.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"
#include "orders/station/station_links.hpp"
#include "orders/model/detail.hpp"

namespace engine {
class Button;
class Camera;
class Transform;
}  // namespace engine

namespace game {

namespace Inventory {
class PlayerCell;
}
class ElevatorCarDetector;
class OwnedCarComponent;
struct StationOffer;

class CarLiftInteraction final : public engine::Component, public engine::IInjectable {
public:
    enum class LiftTask : std::int32_t { None = 0, Repair = 1, Tuning = 2 };

    engine::Handle<Inventory::PlayerCell> Player;
    engine::Handle<engine::Camera> PlayerCamera;
    /// Copied for each flight (an inactive scene object or a template).
    engine::Handle<engine::GameObject> cutsceneCameraPrefab;
    engine::Handle<engine::Transform> interactCameraTarget;
    /// Seconds of each camera flight, in and out.
    float cutsceneDuration = 1.25f;
    std::vector<engine::Handle<engine::GameObject>> playerObjectsToDisable;
    engine::Handle<engine::Button> interactButton;
    /// The object of the lift set.
    engine::Handle<engine::GameObject> elevatorManager;
    int elevatorIndex = 0;
    int orderLevel = 0;
    engine::Handle<engine::Transform> carStartPoint;
    engine::Handle<engine::Transform> entryPoint;
    engine::Handle<engine::Transform> exitPoint;
    /// Seconds of the roll-out.
    float moveDuration = 1.5f;
    /// Resource name of the car catalogue whose offers give a car's repair shop.
    std::string catalog = "CarCatalog";
    /// Shown when a car's model has no offer, so no repair order can be built for it.
    TranslatableString NoOfferText{{{"en", "This car cannot be serviced at the lift"},
                                    {"ru", "Эту машину нельзя обслужить на подъёмнике"}}};

    /// The interaction button's action: starts a visit with the zone's picked car.
    void OpenActionPanel();
    void OnRepair();
    void OnTuning();
    void OnReturn();

    /// `skipMove` has no effect.
    engine::Routine HandleRepair(bool skipMove, bool skipLiftRaise);
    engine::Routine HandleTuning(bool skipMove, bool skipLiftRaise);
    engine::Routine HandleReturn();
    engine::Routine PlayInteractCutsceneAndOpenPanel();
    engine::Routine ExitCutsceneCamera();
    /// Eased move of the world position to `target` over `duration` seconds; rotation untouched.
    static engine::Task<void> SmoothMove(engine::Handle<engine::Transform> transform, glm::vec3 target,
                                         float duration);
    /// The damaged and missing parts of `car`; empty for no car.
    static std::vector<Detail> SnapshotBreakdownsFromVisual(const engine::GameObject* car);
    /// The lift under the screen centre of the main camera, within 5 units, on "ElevatorLayer".
    bool TryGetHoveredElevator(IStationLift*& elev) const;

    /// The car of the current visit; none between visits.
    engine::GameObject* CurrentCar() const { return _currentCarGO.Get(); }
    LiftTask CurrentTask() const { return _currentTask; }
    bool IsOnLift() const { return _isOnLift; }
    bool IsBusy() const { return _isBusy; }

    void Inject(engine::DiContainer& container) override;
    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<CarLiftInteraction>& t);

private:
    IStationLift* StationLift() const;
    /// Why a visit with `car` cannot start; empty when it can. Changes nothing.
    std::string RefusalFor(engine::GameObject& car) const;
    void ShowPanel();
    /// Puts the car on the lift's platform and raises it.
    engine::Task<void> RaiseOntoLift(engine::GameObject& car, IStationLift& lift);
    /// The presenter's part, the zone off and the flight camera hidden, just before the scene opens.
    void StartVisit(LiftTask task, int liftId);
    /// The panel steps aside once the repair or tuning scene is on its way.
    void HidePanelForScene();
    static engine::Task<void> Fly(engine::Handle<engine::Transform> camera, glm::vec3 toPos, glm::quat toRot,
                                  float duration);

    /// Owned by the scene's container, which lives exactly as long as this scene.
    IStationOrders* _activateOrder = nullptr;
    engine::Handle<ElevatorCarDetector> _detector;
    engine::Handle<engine::Camera> _mainCamera;
    engine::Handle<engine::GameObject> _cutsceneCamObj;
    glm::vec3 _mainCamPos{0.f};
    glm::quat _mainCamRot{1.f, 0.f, 0.f, 0.f};
    engine::Handle<engine::GameObject> _currentCarGO;
    engine::Handle<OwnedCarComponent> _currentCarComp;
    LiftTask _currentTask = LiftTask::None;
    bool _isOnLift = false;
    bool _isBusy = false;
    engine::Subscription _carSelected;
    engine::Subscription _carExited;
};

}  // namespace game
