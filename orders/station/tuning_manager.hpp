#pragma once
// The lift station's hand-over manager: it keeps the owned car being worked
// on, its identifier and its damage snapshot for the repair and tuning scene
// loaders. One persistent manager per run.
//
// So far this is the hand-over data the scene loaders read; the station's
// panel, its close handling and the fitting it stores come with the station.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/bases/persistent_instance.hpp"
#include "orders/model/detail.hpp"

namespace engine {
class Button;
}

namespace game {

class OwnedCarComponent;

class TuningManager final : public PersistentInstance<TuningManager> {
public:
    /// The car of the current station visit, or none.
    engine::Handle<OwnedCarComponent> _carComponent;
    /// That car's unique identifier; empty when no visit holds a car.
    std::string CarId;
    /// The visit went to the tuning scene (true) or the repair scene (false).
    bool IsTuning = false;
    engine::Handle<engine::GameObject> CameraCutScene;
    engine::Handle<engine::GameObject> liftActionPanel;
    engine::Handle<engine::Button> repairButton;
    engine::Handle<engine::Button> tuningButton;
    engine::Handle<engine::Button> returnButton;
    engine::Handle<engine::GameObject> RepairNotification;
    engine::Handle<engine::GameObject> MainUI;
    engine::Handle<engine::GameObject> TutorialPanel;
    engine::Handle<engine::GameObject> PlayerUI;
    engine::Handle<engine::GameObject> PlayerObject;
    /// The damage snapshot of the visit's car; none when no visit set one.
    std::optional<std::vector<Detail>> _initialBreakdowns;

    /// Forgets the visit's car, identifier and damage, so a later scene opened
    /// from elsewhere never works on this car's data.
    void ReleaseHandOver();

    void Awake() override;

    static void Describe(engine::TypeBuilder<TuningManager>& t);
};

}  // namespace game
