#pragma once
// The lift station's hand-over manager: it keeps the owned car being worked
// on, its identifier and its damage snapshot for the repair and tuning scene
// loaders, shows the station's panel and hides the player's interface during
// a visit, and when an additive scene closes stores the scene's parts as the
// car's fitting, reloads and reprices the car, and tells the quest chain of a
// finished repair. One persistent manager per run.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/bases/persistent_instance.hpp"
#include "frame/interface/hidden_objects.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "orders/model/detail.hpp"

namespace engine {
class Button;
}

namespace game {

class DetailView;
class OwnedCarComponent;

class TuningManager final : public PersistentInstance<TuningManager> {
public:
    using Action = std::function<void()>;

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

    /// Holds `car` (its OwnedCarComponent) for the visit.
    void BeginTuning(engine::GameObject& car, bool tun);
    /// A copy of the list; none for none. Logged.
    void SetInitialBreakdowns(const std::vector<Detail>* list);
    const std::optional<std::vector<Detail>>& GetInitialBreakdowns() const { return _initialBreakdowns; }

    /// Shows the panel with the three actions bound (earlier listeners removed), and the repair
    /// marker when some entry of `breaks` needs a repair or a replacement.
    void ShowLiftActionPanel(Action onRepair, Action onTuning, Action onReturn, const std::vector<Detail>& breaks);
    void HideLiftActionPanel();
    /// Shows again what OffPlayerData hid, and hides the panel. Only what it hid: a
    /// player who sat in his car (his body switched off) stays in it, and a tutorial
    /// panel that was closed stays closed.
    void OnPlayerData();
    /// Hides the player's interface and body, remembering which of them were shown.
    void OffPlayerData();

    /// The additive-scene controller's close news; the work runs at the end of the frame.
    void OnTuningSceneClosed(AdaptiveSceneController::SceneResult result);

    /// Some entry is damaged (Repair or Replacement).
    static bool NeedsRepair(const std::vector<Detail>& breakdowns);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<TuningManager>& t);

private:
    engine::Routine SceneClosed(AdaptiveSceneController::SceneResult result,
                                std::vector<engine::Handle<DetailView>> parts);
    /// A later copy (the garage scene loaded again) brings that load's panel and player objects.
    void AdoptSceneObjects(const TuningManager& copy);

    engine::Subscription _sceneClosed;
    /// What OffPlayerData hid during this visit, for OnPlayerData to show again.
    HiddenObjects _hiddenForVisit;
    /// The snapshot of the visit had damage and no finished repair of it was reported yet.
    bool _repairToReport = false;
};

}  // namespace game
