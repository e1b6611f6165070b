/*
 * Casts a ray from the camera each frame and sets the lift and sound controls by what it hits.
 * Update passes the hit object first to TryShowForElevator, which picks between lock panel, repair
 * button and tuning button and then reads the key, and next to ShowOnOffSound. When the ray stops
 * hitting, Update hides those controls itself. Two fields carry the look from frame to frame:
 * whether the last ray hit, and which object it hit.
 */
#include "orders/station/elevator_gaze_detector.hpp"

#include <string>

#include "engine/base/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/settings/music_controller.hpp"
#include "orders/station/station_links.hpp"
#include "orders/tutorial/tutorial_manager.hpp"

namespace game {
namespace {

// The handle is resolved on each call, so an unassigned or destroyed button is simply passed over.
// The whole game object is switched, not just the button component.
void SetShown(const engine::Handle<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

// Gives the button only when it and its parents are active, so the key cannot click a button that
// sits under a hidden panel.
engine::Button* Shown(const engine::Handle<engine::Button>& button) {
    engine::Button* b = button.Get();
    return b && b->GetGameObject().ActiveInHierarchy() ? b : nullptr;
}

}  // namespace

// An assigned camera is kept; the main one is looked up only without it. The sound label gets its
// text once, here.
void ElevatorGazeDetector::Awake() {
    if (!cam.Get()) cam = engine::Camera::Main(GetWorld());
    if (engine::TextGraphic* text = OnOffText.Get()) text->SetText(OnOff.GetString());
    SetShown(_repairButton, false);
    SetShown(_tuningButton, false);
}

// The display is settled before the key is read, so a press acts on what this frame's look offers.
// An object without a lift returns early and never reaches the key handling.
void ElevatorGazeDetector::TryShowForElevator(engine::GameObject* hitObject) {
    IStationLift* lift = LiftOf(hitObject);
    if (!lift) {
        SetShown(_repairButton, false);
        SetShown(_tuningButton, false);
        return;
    }
    // Without a lift set no lift counts as the tuning lift, and an unlocked one is then judged by
    // its repair order alone.
    IStationLiftSet* set = LiftSetOn(GetWorld(), elevatorManager.Get());
    const bool isTuningLift = set && set->TuningLift() == lift;
    auto showLock = [&] {
        SetShown(_repairButton, false);
        SetShown(_tuningButton, false);
        SetShown(LockPanel, true);
        // With OpensAfter "Opens after", an unlock value of 5 and Level "level", the text reads
        // "Opens after: 5 level".
        if (engine::TextGraphic* text = LockText.Get())
            text->SetText(OpensAfter.GetString() + ": " + std::to_string(lift->UnlockBefor()) + " " + Level.GetString());
    };
    // The lock comes first: a locked lift shows the panel and no button, whatever order it holds.
    if (!lift->IsActive()) {
        showLock();
    } else if (isTuningLift) {
        if (lift->HasTuningOrder()) {
            SetShown(_repairButton, false);
            SetShown(_tuningButton, true);
            SetShown(LockPanel, false);
        }
    } else if (lift->CurrentOrder()) {
        SetShown(_repairButton, true);
        SetShown(_tuningButton, false);
        SetShown(LockPanel, false);
        engine::LogInfo("elev.CurrentOrder != null");
    }

    engine::InputSystem& input = GetWorld().Input();
    // GetKey is true for as long as the key is held, so this call repeats each frame over a lift,
    // unlike the click below.
    if (input.GetKey(pressKey)) {
        TutorialManager::TriggerAt(3);
    }
    // One press, one click, and of the button the look offers: repair before tuning.
    if (input.GetKeyDown(pressKey)) {
        engine::LogInfo("Get key E");
        if (engine::Button* repair = Shown(_repairButton)) repair->onClick.Invoke();
        else if (engine::Button* tuning = Shown(_tuningButton)) tuning->onClick.Invoke();
    }
}

// A null object leaves the sound button and the remembered object as they were.
void ElevatorGazeDetector::ShowOnOffSound(engine::GameObject* hitObject) {
    if (!hitObject) return;
    // Logged when the look moves onto another object, not every frame.
    if (_lastHit.Get() != hitObject) engine::LogInfo("elev == hitObject = {}", hitObject->Name());
    _lastHit = hitObject;
    SetShown(OnOffSound, hitObject->GetComponentInChildren<MusicController>(true) != nullptr);
}

void ElevatorGazeDetector::Update() {
    engine::Camera* camera = cam.Get();
    if (!camera) return;
    engine::RaycastHit hit;
    const engine::Transform& t = camera->GetTransform();
    if (engine::Physics::Raycast(GetWorld(), t.Position(), t.Forward(), hit, maxDistance,
                                 engine::Physics::DefaultRaycastLayers)) {
        if (!_isLookingAtElevator) engine::LogInfo("RayCast true");
        // Set by a hit on any object, lift or not. It marks that there is something to clear on
        // the first miss.
        _isLookingAtElevator = true;
        engine::Collider* col = hit.collider.Get();
        // The collider handle may not resolve; the object is then null and both display methods
        // are still called.
        engine::GameObject* hitObject = col ? &col->GetGameObject() : nullptr;
        TryShowForElevator(hitObject);
        ShowOnOffSound(hitObject);
        return;
    }
    if (_isLookingAtElevator) {
        _isLookingAtElevator = false;
        // Forgetting the object makes a look back at the same one count as new, so it is logged
        // again.
        _lastHit = nullptr;
        SetShown(_tuningButton, false);
        SetShown(_repairButton, false);
        SetShown(LockPanel, false);
        SetShown(OnOffSound, false);
    } else {
        SetShown(_tuningButton, false);
    }
}

// Registers the configurable fields by name; the two fields that track the look are left out
// because they only have meaning at run time.
void ElevatorGazeDetector::Describe(engine::TypeBuilder<ElevatorGazeDetector>& t) {
    t.Field("elevatorManager", &ElevatorGazeDetector::elevatorManager);
    t.Field("cam", &ElevatorGazeDetector::cam);
    t.Field("maxDistance", &ElevatorGazeDetector::maxDistance);
    t.Field("_tuningButton", &ElevatorGazeDetector::_tuningButton);
    t.Field("_repairButton", &ElevatorGazeDetector::_repairButton);
    t.Field("LockPanel", &ElevatorGazeDetector::LockPanel);
    t.Field("LockText", &ElevatorGazeDetector::LockText);
    t.Field("OnOffSound", &ElevatorGazeDetector::OnOffSound);
    t.Field("OnOffText", &ElevatorGazeDetector::OnOffText);
    t.Field("OpensAfter", &ElevatorGazeDetector::OpensAfter);
    t.Field("Level", &ElevatorGazeDetector::Level);
    t.Field("OnOff", &ElevatorGazeDetector::OnOff);
    t.Field("pressKey", &ElevatorGazeDetector::pressKey);
}

}  // namespace game
