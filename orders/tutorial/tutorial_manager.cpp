/*
 * Walks a list of stages whose index is kept in the preference store. Start picks the index and
 * DelayedEntry enters it three frame ends later; after that clicks, triggers and the debug key go
 * through AdvanceStage to EnterStage, which tidies the old stage, runs the numbered entry actions,
 * saves the index and sets up the new stage. An index outside the list leads to CompleteTutorial,
 * whose flag makes later entries refuse. The managers of several scenes share one instance slot:
 * the last to wake holds it, and the garage manager takes it back when a scene closes.
 */
#include "orders/tutorial/tutorial_manager.hpp"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/input/key.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/bases/developer_settings.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/persistence/prefs_sync.hpp"
#include "orders/tutorial/tutorial_hooks.hpp"
#include "orders/tutorial/tutorial_ui_manager.hpp"

namespace game {
namespace {
// A handle, not a raw pointer: OnDestroy does not reset this slot, and Instance() gives null once
// the manager it names has been destroyed.
engine::ResettableStatic<engine::Handle<TutorialManager>> gInstance;

// An empty handle is skipped, so a tutorial may leave unset the panels its scene does not have.
void SetShown(const engine::Handle<engine::GameObject>& handle, bool shown) {
    if (engine::GameObject* go = handle.Get()) go->SetActive(shown);
}
}  // namespace

void TutorialManager::Describe(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("isGarage", &TutorialManager::isGarage);
    t.Field("isRepair", &TutorialManager::isRepair);
    t.Field("PrefsStageKey", &TutorialManager::PrefsStageKey);
    t.Field("PrefsCompleteKey", &TutorialManager::PrefsCompleteKey);
    t.Field("player", &TutorialManager::player);
    t.Field("startPoint", &TutorialManager::startPoint);
    t.Field("KeyItem", &TutorialManager::KeyItem);
    t.Field("playerInventory", &TutorialManager::playerInventory);
    t.Field("minimapRoutes", &TutorialManager::minimapRoutes);
    t.Field("descriptionPanel", &TutorialManager::descriptionPanel);
    t.Field("descTextComponent", &TutorialManager::descTextComponent);
    t.Field("InventoryPanel", &TutorialManager::InventoryPanel);
    t.Field("MiniMapPanel", &TutorialManager::MiniMapPanel);
    t.Field("MoneyCounter", &TutorialManager::MoneyCounter);
    t.Field("UpperRightPanel", &TutorialManager::UpperRightPanel);
    t.Field("LowerRightPanel", &TutorialManager::LowerRightPanel);
    t.Field("QuestPanel", &TutorialManager::QuestPanel);
    t.Field("StartePackPanel", &TutorialManager::StartePackPanel);
    t.Field("ForkLiftBTN", &TutorialManager::ForkLiftBTN);
    t.Field("Zone_1", &TutorialManager::Zone_1);
    t.Field("Zone_2", &TutorialManager::Zone_2);
    t.Field("UpperRightPanel_Repair", &TutorialManager::UpperRightPanel_Repair);
    t.Field("Confiti", &TutorialManager::Confiti);
    t.Field("TutorialComplite", &TutorialManager::TutorialComplite);
    t.Field("stages", &TutorialManager::stages);
    t.Field("playerCamera", &TutorialManager::playerCamera);
    t.Field("rayDistance", &TutorialManager::rayDistance);
    t.Field("interactableLayer", &TutorialManager::interactableLayer);
}

TutorialManager* TutorialManager::Instance() { return gInstance->Get(); }

// An empty stage list also reads as -1 between Start and completion, because Start stores that
// index for it.
int TutorialManager::CurrentStage() {
    const TutorialManager* manager = Instance();
    if (!manager || manager->IsComplete()) return -1;
    return manager->currentStageIndex;
}

// True means that the stage number matched, not that the stage moved on: ExternalTrigger still
// ignores a stage that waits for clicks.
bool TutorialManager::TriggerAt(int stage) {
    TutorialManager* manager = Instance();
    if (!manager || manager->IsComplete() || manager->currentStageIndex != stage) return false;
    manager->ExternalTrigger();
    return true;
}

// Reads the store on every call, so a flag set elsewhere counts at once. With an empty key this
// stays false, and only an index outside the list marks the end.
bool TutorialManager::IsComplete() const {
    return !PrefsCompleteKey.empty() && GetWorld().Prefs().GetInt(PrefsCompleteKey, 0) == 1;
}

void TutorialManager::Awake() {
    *gInstance = this;
    // The instance and the inventory link are taken together, here and in UpdataInstance, so that
    // both name the same manager.
    Inventory::Link<Inventory::ITutorialLink>::Set(this);
    if (PrefsStageKey.empty() || PrefsCompleteKey.empty())
        engine::LogError("[Tutorial] '{}' has no stage or completion key; its progress is not kept",
                         GetGameObject().Name());
    if (!IsComplete()) return;
    if (isGarage) ShowCompletedHud();
    SetShown(descriptionPanel, false);
}

void TutorialManager::ShowCompletedHud() {
    for (auto* panel : {&InventoryPanel, &MiniMapPanel, &MoneyCounter, &UpperRightPanel, &LowerRightPanel, &QuestPanel})
        SetShown(*panel, true);
    SetShown(Zone_1, false);
    SetShown(Zone_2, false);
}

void TutorialManager::Start() {
    if (isGarage) {
        // Only the garage manager listens for closing scenes, as it has to win the instance back
        // from the additive ones.
        if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate()) {
            controller->OnSceneClosed.Add(this, &TutorialManager::UpdataInstance);
            _subscribedToScenes = true;
        }
    }
    if (IsComplete()) {
        // Past every stage: neither callers comparing stage numbers nor the
        // per-frame test find a stage of a finished tutorial.
        currentStageIndex = StageCount();
        return;
    }
    const int saved = GetWorld().Prefs().GetInt(PrefsStageKey, 0);
    engine::LogInfo("[Tutorial] Loaded saved index = {} (key='{}')", saved, PrefsStageKey);
    engine::LogInfo("[Tutorial] stages.Length = {}", StageCount());
    // A saved 99 with 32 stages becomes 31, and so does a saved 32 without the completion flag. An
    // empty list needs its own case because std::clamp requires the lower bound not to exceed the
    // upper; its -1 is out of range, so EnterStage completes the tutorial.
    currentStageIndex = StageCount() == 0 ? -1 : std::clamp(saved, 0, StageCount() - 1);
    StartCoroutine(DelayedEntry());
    engine::Transform* body = player.Get();
    engine::Transform* start = startPoint.Get();
    // Entering stage 0 saves 0 as well, so a player who left during the first stage is put back at
    // the start point too.
    if (body && start && saved == 0) {
        body->SetPosition(start->Position());
        body->SetRotation(start->Rotation());
        // Without this the body would carry its old motion on from the new place.
        if (auto* rb = body->GetGameObject().GetComponent<engine::Rigidbody>()) {
            rb->SetVelocity(glm::vec3(0.f));
            rb->SetAngularVelocity(glm::vec3(0.f));
        }
        engine::LogInfo("[Tutorial] Player moved to start point (first launch).");
    }
}

void TutorialManager::OnDestroy() {
    Inventory::Link<Inventory::ITutorialLink>::Clear(this);
    if (!_subscribedToScenes) return;
    // Instance and not GetOrCreate, so that tearing down does not ask for a new controller.
    if (AdaptiveSceneController* controller = AdaptiveSceneController::Instance())
        controller->OnSceneClosed.Remove(this, &TutorialManager::UpdataInstance);
    _subscribedToScenes = false;
}

// The Awake of an additive scene's manager replaced both the instance and the link, so both are
// set again whatever the result was.
void TutorialManager::UpdataInstance(AdaptiveSceneController::SceneResult /*result*/) {
    *gInstance = this;
    Inventory::Link<Inventory::ITutorialLink>::Set(this);
    engine::LogInfo("UpdataInstance");
}

engine::Routine TutorialManager::DelayedEntry() {
    // Waits for the saved-keys loader (one frame) and the world save (two).
    for (int i = 0; i < 3; ++i) co_await engine::WaitForEndOfFrame();
    // Start saw no flag, so one found here was set during the wait. The full ending also moves the
    // index past the last stage, which stops the per-frame test.
    if (IsComplete()) {
        CompleteTutorial();
        co_return;
    }
    if (TutorialUIManager* ui = TutorialUIManager::Instance()) ui->Off();
    // A repair run resumed at stage 3 or later is finished at once, without entering or saving a
    // stage; a saved 2 is entered normally. A run that passes stage 3 while playing does not come
    // through here.
    if (PrefsStageKey == kRepairStageKey && currentStageIndex >= 3) {
        CompleteTutorial();
        co_return;
    }
    // EnterStage runs the entry action of its own index only, so the panels opened by earlier
    // stages have to be restored before it.
    if (isGarage) RestorePassedHud();
    EnterStage(currentStageIndex, true);
}

// The thresholds mirror the stages in GarageEntryActions that open these panels and must change
// with them. Resuming at 16 restores the inventory, the minimap and the money counter, then stops
// before the upper right panel.
void TutorialManager::RestorePassedHud() {
    if (currentStageIndex < 1) return;
    SetShown(InventoryPanel, true);
    if (currentStageIndex < 5) return;
    SetShown(MiniMapPanel, true);
    SetShown(Zone_1, false);
    if (currentStageIndex < 16) return;
    SetShown(MoneyCounter, true);
    if (currentStageIndex < 17) return;
    SetShown(UpperRightPanel, true);
}

void TutorialManager::ExternalTrigger() {
    // The range test comes first because it guards the index into stages.
    const bool waits = InRange(currentStageIndex) && !IsComplete() &&
                       stages[static_cast<std::size_t>(currentStageIndex)].waitForExternalTrigger;
    engine::LogInfo("ExternalTrigger() called at stage {}, waitForExternalTrigger = {}", currentStageIndex, waits);
    if (waits) {
        AdvanceStage();
        engine::LogInfo("  AdvanceStage() Complete");
        return;
    }
    engine::LogInfo("  AdvanceStage() Non Complete");
}

// Despite its name this is a trigger, not a counted click: it ends in ExternalTrigger, so a stage
// without waitForExternalTrigger stays where it is.
void TutorialManager::OnClickExternal(int stageID) {
    if (stageID != currentStageIndex || IsComplete()) return;
    engine::LogInfo("OnClickExternal");
    ExternalTrigger();
}

// With requiredClicks 3 the first two clicks only count and the third advances; with 0 or -2 the
// first one does. waitForExternalTrigger is not looked at, so a stage with both a button and that
// flag ends by whichever comes first.
void TutorialManager::OnInteraction() {
    if (!InRange(currentStageIndex) || IsComplete()) return;
    ++clickCount;
    if (clickCount >= std::max(1, stages[static_cast<std::size_t>(currentStageIndex)].requiredClicks)) AdvanceStage();
}

// The arrow is hidden here and not in EnterStage, so calling EnterStage directly leaves the old
// arrow showing.
void TutorialManager::AdvanceStage() {
    if (InRange(currentStageIndex)) {
        TutorialStage& stage = stages[static_cast<std::size_t>(currentStageIndex)];
        SetShown(stage.animationPanel, false);
        SetShown(stage.Arrow, false);
    }
    EnterStage(currentStageIndex + 1);
}

void TutorialManager::EnterStage(int index, bool /*isStart*/) {
    if (IsComplete()) {
        engine::LogWarning("[Tutorial] '{}' is complete; stage {} is not entered again", PrefsCompleteKey, index);
        return;
    }
    // On the first entry after Start the stage left and the stage entered are the same one. The
    // tidying then switches its target on and its marker off, and the code below switches the
    // marker on again.
    if (InRange(currentStageIndex)) {
        TutorialStage& leaving = stages[static_cast<std::size_t>(currentStageIndex)];
        // If the next stage uses the same button, a listener left here would count its clicks
        // twice.
        if (engine::Button* button = leaving.interactionButton.Get())
            button->onClick.RemoveListener(this, &TutorialManager::OnInteraction);
        SetShown(leaving.buttonOutline, false);
        SetShown(leaving.animationPanel, false);
        if (engine::GameObject* target = leaving.targetObject.Get()) {
            target->SetActive(true);
            TutorialHooks::WaypointMarker().Raise(*target, false);
        }
    }
    currentStageIndex = index;
    // Entry actions must run before the stage is shown: garage stage 18 fills in its animation
    // panel and the repair stages their arrows, which are switched on further down.
    if (isGarage) GarageEntryActions(index);
    if (isRepair) RepairEntryActions(index);

    engine::LogInfo("(EnterStage)current_StageIndex = {}", index);
    engine::PrefStore& prefs = GetWorld().Prefs();
    // Saved before the range test, so finishing the last of 32 stages stores 32. The Save below
    // also writes the key item flag that GiveKeyItem may just have set.
    prefs.SetInt(PrefsStageKey, index);
    PrefsSync::SaveData(PrefsStageKey, std::to_string(index));
    prefs.Save();

    if (!InRange(index)) {
        engine::LogInfo("CompleteTutorial");
        CompleteTutorial();
        return;
    }
    TutorialStage& stage = stages[static_cast<std::size_t>(index)];
    clickCount = 0;
    if (engine::GameObject* target = stage.targetObject.Get()) TutorialHooks::WaypointMarker().Raise(*target, true);
    SetShown(descriptionPanel, true);
    if (engine::TextGraphic* text = descTextComponent.Get()) text->SetText(stage.descriptionText.GetString());
    SetShown(stage.Arrow, true);
    if (stage.showAnimationPanel) {
        if (engine::GameObject* panel = stage.animationPanel.Get()) {
            panel->SetActive(true);
            engine::LogInfo("stage.animationPanel = {}", panel->Name());
        }
    }
    if (engine::Button* button = stage.interactionButton.Get())
        button->onClick.AddListener(this, &TutorialManager::OnInteraction);
}

// The case numbers are positions in the stage list. Inserting a stage shifts all later ones, so
// these cases, RestorePassedHud and the stage numbers used by callers have to move together.
void TutorialManager::GarageEntryActions(int index) {
    // The index can be one past the end: leaving the last of 12 stages runs case 12, which has no
    // stage to take a target from.
    auto target = [this](int stage) -> engine::GameObject* {
        return InRange(stage) ? stages[static_cast<std::size_t>(stage)].targetObject.Get() : nullptr;
    };
    switch (index) {
        case 0: TutorialHooks::SpawnTutorialSetup().Raise(); break;
        case 1:
            GiveKeyItem();
            SetShown(InventoryPanel, true);
            break;
        case 5:
            SetShown(MiniMapPanel, true);
            // A stage without a target sends a null destination, which asks for the route to be
            // hidden.
            Route(target(5));
            SetShown(Zone_1, false);
            break;
        case 6:
            Route(nullptr);
            SetShown(ForkLiftBTN, true);
            break;
        case 12: Route(target(12)); break;
        case 15: Route(nullptr); break;
        case 16: SetShown(MoneyCounter, true); break;
        case 17:
            SetShown(StartePackPanel, true);
            SetShown(UpperRightPanel, true);
            break;
        case 18:
            // The panel is looked up on entry and replaces whatever the stage held. If it is not
            // found the handle becomes empty and EnterStage shows no animation.
            if (InRange(18)) {
                engine::GameObject* garagePanel = GetWorld().Find("CarGaragePanel");
                engine::Transform* found =
                    garagePanel ? FindInChildrenIncludingInactive(&garagePanel->GetTransform(), "AcceptAnim CallGazele")
                                : nullptr;
                stages[18].animationPanel = found ? &found->GetGameObject() : nullptr;
            }
            break;
        case 21: TutorialHooks::SpawnTutorialSetup2().Raise(); break;
        case 22: Route(nullptr); break;
        case 30: Route(target(30)); break;
        case 31: Route(nullptr); break;
        default: break;
    }
}

void TutorialManager::RepairEntryActions(int index) {
    switch (index) {
        case 0: SetArrowByName(0, "vfx_HealthPotionIcon01_BumperFront"); break;
        case 6: SetArrowByName(6, "vfx_HealthPotionIcon01_Radiator_inside"); break;
        case 10: SetArrowByName(10, "vfx_HealthPotionIcon01_Tube_front_left"); break;
        case 15: SetShown(UpperRightPanel_Repair, true); break;
        default: break;
    }
}

// The lookup result overwrites the stage's own arrow even when nothing is found, and that stage
// then has none.
void TutorialManager::SetArrowByName(int stage, std::string_view name) {
    if (!InRange(stage)) return;
    stages[static_cast<std::size_t>(stage)].Arrow = GetWorld().Find(name);
}

void TutorialManager::GiveKeyItem() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (KeyItem.empty() || prefs.GetInt(kKeyItemGivenKey, 0) == 1) return;
    // The grant is passed by reference and starts as not accepted, so without a subscriber it
    // comes back refused. The flag below is then not set, and the item is offered again the next
    // time stage 1 is entered.
    TutorialItemGrant grant{playerInventory.Get(), KeyItem, 1, false};
    TutorialHooks::GrantItem().Raise(grant);
    if (!grant.accepted) {
        engine::LogWarning("[Tutorial] no inventory took the key item '{}'", KeyItem);
        return;
    }
    // Saved with the stage index, so resuming at this stage does not give it twice.
    prefs.SetInt(kKeyItemGivenKey, 1);
}

void TutorialManager::Route(engine::GameObject* destination) {
    TutorialHooks::Route().Raise(
        TutorialRouteRequest{minimapRoutes.Get(), destination ? &destination->GetTransform() : nullptr});
}

void TutorialManager::CompleteTutorial() {
    engine::PrefStore& prefs = GetWorld().Prefs();
    // Set before the event below is raised, so a subscriber that asks CurrentStage already gets
    // -1.
    prefs.SetInt(PrefsCompleteKey, 1);
    prefs.Save();
    PrefsSync::SaveData(PrefsCompleteKey, "1");
    if (isGarage) {
        TutorialHooks::TutorialZonesDone().Raise();
        SetShown(LowerRightPanel, true);
        FloatingTextSpawner::Spawn(TutorialComplite.GetString());
        if (engine::ParticleSystem* confetti = Confiti.Get()) confetti->Play();
        SetShown(QuestPanel, true);
        SetShown(Zone_1, false);
        SetShown(Zone_2, false);
    }
    SetShown(descriptionPanel, false);
    // Parking the index past the list stops Update, clicks and triggers even when an empty
    // completion key keeps IsComplete false.
    currentStageIndex = StageCount();
    engine::LogInfo("Tutorial completed + PrefsCompleteKey = {}", prefs.GetInt(PrefsCompleteKey, 0));
}

void TutorialManager::Update() {
    if (!InRange(currentStageIndex) || IsComplete()) return;
    OutlineTest(stages[static_cast<std::size_t>(currentStageIndex)]);
    engine::World& world = GetWorld();
    // A debug skip, like every debug key only with the developer setting on.
    if (world.Input().GetKeyDown(engine::Key::O) && DeveloperSettings::IsDeveloperMode(world)) ExternalTrigger();
}

// A UI button is outlined for as long as its stage lasts. A world target is outlined only while
// the camera looks at it; if the target, outline or camera is missing, the outline keeps its
// state.
void TutorialManager::OutlineTest(TutorialStage& stage) {
    if (stage.isUIButton) {
        SetShown(stage.buttonOutline, true);
        return;
    }
    engine::GameObject* target = stage.targetObject.Get();
    engine::GameObject* outline = stage.buttonOutline.Get();
    engine::Camera* camera = playerCamera.Get();
    if (!target || !outline || !camera) return;
    const engine::Transform& eye = camera->GetTransform();
    glm::vec3 forward = eye.Forward();
    // Normalising a zero vector would divide by zero and hand NaN to the raycast.
    forward = glm::length(forward) > 0.00001f ? glm::normalize(forward) : glm::vec3(0.f);
    engine::RaycastHit hit;
    // The collider hit must sit on the target object itself; one on a child of the target does not
    // count.
    const bool looked = engine::Physics::Raycast(eye.Position(), forward, hit, rayDistance, interactableLayer.value) &&
                        hit.collider.Get() && &hit.collider.Get()->GetGameObject() == target;
    outline->SetActive(looked);
    // Looking away hides the outline but not this panel, which stays until the stage is left.
    if (looked && stage.showAnimationPanel) SetShown(stage.animationPanel, true);
}

// A child is tested before its own children, and those before its next sibling, so the first match
// in that order wins. The parent itself is not tested.
engine::Transform* TutorialManager::FindInChildrenIncludingInactive(engine::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        engine::Transform* child = parent->GetChild(i);
        if (child->GetGameObject().Name() == name) return child;
        if (engine::Transform* deeper = FindInChildrenIncludingInactive(child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace game
