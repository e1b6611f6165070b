#pragma once
// The tutorial: a strictly linear stage machine, one per teaching scene (the
// garage world, the additive repair scene, the additive tuning scene). A stage
// is finished by clicks on its button or by an external trigger that gameplay
// code fires. The stage index is saved at every entry, so a run resumes where
// the player left it; a completion flag ends the tutorial for good.
//
// Gameplay code reaches the manager through TutorialManager::Instance(), which
// is null in a scene without a tutorial, or through TriggerAt(stage), which
// tests everything itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/localization/translatable_string.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "player/inventory/inventory_links.hpp"

namespace game {

struct TutorialStage {
    std::string stageName;
    /// Target of the look-at outline and carrier of a waypoint marker; others may replace it.
    engine::Handle<engine::GameObject> targetObject;
    TranslatableString descriptionText;
    engine::Handle<engine::Button> interactionButton;
    engine::Handle<engine::GameObject> buttonOutline;
    /// Below 1 counts as 1.
    int requiredClicks = 1;
    bool showAnimationPanel = false;
    engine::Handle<engine::GameObject> animationPanel;
    bool waitForExternalTrigger = false;
    bool isUIButton = false;
    bool arrowNoActive = false;
    engine::Handle<engine::GameObject> Arrow;

    static void Describe(engine::TypeBuilder<TutorialStage>& t) {
        t.Field("stageName", &TutorialStage::stageName);
        t.Field("targetObject", &TutorialStage::targetObject);
        t.Field("descriptionText", &TutorialStage::descriptionText);
        t.Field("interactionButton", &TutorialStage::interactionButton);
        t.Field("buttonOutline", &TutorialStage::buttonOutline);
        t.Field("requiredClicks", &TutorialStage::requiredClicks);
        t.Field("showAnimationPanel", &TutorialStage::showAnimationPanel);
        t.Field("animationPanel", &TutorialStage::animationPanel);
        t.Field("waitForExternalTrigger", &TutorialStage::waitForExternalTrigger);
        t.Field("isUIButton", &TutorialStage::isUIButton);
        t.Field("arrowNoActive", &TutorialStage::arrowNoActive);
        t.Field("Arrow", &TutorialStage::Arrow);
    }
};

class TutorialManager final : public engine::Component, public Inventory::ITutorialLink {
public:
    static constexpr std::string_view kRepairStageKey = "TutorialStage_Repair";
    /// Set once the garage's key item has been handed over, so a resumed run does not give it again.
    static constexpr std::string_view kKeyItemGivenKey = "TutorialKeyItemGiven";

    /// The manager gameplay code talks to; null when the scene has none.
    static TutorialManager* Instance();
    /// The current stage of that manager; -1 when there is none or its tutorial is complete.
    static int CurrentStage();
    /// ExternalTrigger when a running tutorial is at `stage`; false otherwise (nothing happens).
    static bool TriggerAt(int stage);

    bool isGarage = false;
    bool isRepair = false;
    std::string PrefsStageKey;
    std::string PrefsCompleteKey;
    engine::Handle<engine::Transform> player;
    engine::Handle<engine::Transform> startPoint;
    std::string KeyItem;
    /// The object of the item inventory that receives KeyItem.
    engine::Handle<engine::GameObject> playerInventory;
    /// The object of the minimap route display.
    engine::Handle<engine::GameObject> minimapRoutes;
    engine::Handle<engine::GameObject> descriptionPanel;
    engine::Handle<engine::TextGraphic> descTextComponent;
    engine::Handle<engine::GameObject> InventoryPanel, MiniMapPanel, MoneyCounter, UpperRightPanel, LowerRightPanel,
        QuestPanel, StartePackPanel, ForkLiftBTN;
    engine::Handle<engine::GameObject> Zone_1, Zone_2;
    engine::Handle<engine::GameObject> UpperRightPanel_Repair;
    engine::Handle<engine::ParticleSystem> Confiti;
    TranslatableString TutorialComplite;
    std::vector<TutorialStage> stages;
    engine::Handle<engine::Camera> playerCamera;
    float rayDistance = 5.f;
    engine::LayerMask interactableLayer = ~0;

    /// The index of the current stage; the stage count once the tutorial is complete.
    int currentStageIndex = 0;
    int clickCount = 0;

    /// The grids' view of the tutorial (a part dropped onto the car).
    int CurrentStageIndex() const override { return currentStageIndex; }
    void ExternalTrigger() override;
    void OnClickExternal(int stageID);
    void OnInteraction();
    void AdvanceStage();
    /// Refused (logged) once the tutorial is complete.
    void EnterStage(int index, bool isStart = false);
    void CompleteTutorial();
    void UpdataInstance(AdaptiveSceneController::SceneResult result);
    bool IsComplete() const;
    int StageCount() const { return static_cast<int>(stages.size()); }

    /// Depth-first below `parent`, inactive objects included; null when none matches.
    static engine::Transform* FindInChildrenIncludingInactive(engine::Transform* parent, std::string_view name);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<TutorialManager>& t);

private:
    engine::Routine DelayedEntry();
    void GarageEntryActions(int index);
    void RepairEntryActions(int index);
    void RestorePassedHud();
    void ShowCompletedHud();
    void OutlineTest(TutorialStage& stage);
    void GiveKeyItem();
    void Route(engine::GameObject* destination);
    void SetArrowByName(int stage, std::string_view name);
    bool InRange(int index) const { return index >= 0 && index < StageCount(); }

    bool _subscribedToScenes = false;
};

}  // namespace game
