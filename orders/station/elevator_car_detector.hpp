#pragma once
// The trigger zone beside the owned-car repair lift: it keeps the owned cars
// standing in it, lights a blue marker while it is empty and a green one while
// the player looks at a car in it, and lets the player pick that car (the
// select button or the select key).
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/event/event.hpp"
#include "engine/input/key.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_description.hpp"

namespace engine {
class Button;
class Camera;
class Collider;
}  // namespace engine

namespace game {

class OwnedCarComponent;

class ElevatorCarDetector final : public engine::Component {
public:
    engine::Handle<engine::GameObject> Blue_FX;
    engine::Handle<engine::GameObject> Green_FX;
    engine::Handle<engine::Button> selectButton;
    /// Origin of the look ray; the main camera when unset.
    engine::Handle<engine::Camera> playerCamera;
    float rayDistance = 3.5f;
    engine::LayerMask raycastMask = engine::Physics::DefaultRaycastLayers;
    engine::Key selectKey = engine::Key::E;
    /// Seconds between rescans of the cars that entered.
    float rescanInterval = 0.2f;

    /// A car was admitted to the zone.
    engine::Event<engine::GameObject*> CarEntered;
    /// A car left the zone.
    engine::Event<> CarExited;
    /// The looked-at car changed; null when none is looked at now.
    engine::Event<engine::GameObject*> LookAtCarChanged;
    engine::Event<engine::GameObject*> CarSelected;

    /// The car picked last; none before the first pick.
    engine::GameObject* LastCar() const { return _lastCar.Get(); }
    /// The zone holds at least one admitted car.
    bool CarInside() const;
    /// `car` is one of the admitted cars.
    bool IsInZone(const engine::GameObject* car) const;
    /// The admitted car under the look ray; null when none.
    OwnedCarComponent* LookedCar() const;

    /// Trigger on; blue marker on when the zone is empty; green marker and select button off.
    void OnDetector();
    /// Markers and select button off; trigger off.
    void OffDetector();
    /// Picks the looked-at car (nothing without one).
    void SelectLookedCar();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<ElevatorCarDetector>& t);

private:
    bool TryAdmit(OwnedCarComponent& car);
    bool Admitted(const OwnedCarComponent& car) const;
    void SetLooked(OwnedCarComponent* car);
    engine::Routine Rescan();

    engine::Handle<engine::GameObject> _lastCar;
    std::vector<engine::Handle<OwnedCarComponent>> _carsInZone;
    std::vector<std::pair<engine::Handle<engine::Collider>, engine::Handle<OwnedCarComponent>>> _colliderToCar;
    engine::Handle<OwnedCarComponent> _lookedCar;
    engine::Handle<engine::Collider> _col;
    engine::RoutineHandle _rescan;
};

}  // namespace game
