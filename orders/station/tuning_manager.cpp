#include "orders/station/tuning_manager.hpp"

#include <algorithm>

#include "cars/owned/owned_car_component.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/ui/button.hpp"
#include "orders/quests/quest_manager.hpp"
#include "orders/quests/quest_panels.hpp"
#include "orders/station/station_car.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {
namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void Bind(const engine::Handle<engine::Button>& button, TuningManager::Action action) {
    engine::Button* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    if (action) b->onClick.AddListener(std::move(action));
}

std::vector<DetailView*> Live(const std::vector<engine::Handle<DetailView>>& parts) {
    std::vector<DetailView*> out;
    out.reserve(parts.size());
    for (const auto& part : parts) {
        if (DetailView* dv = part.Get()) out.push_back(dv);
    }
    return out;
}

std::string BreakdownsText(const std::vector<Detail>* list) {
    if (!list) return "null";
    std::string text;
    for (const Detail& d : *list) {
        if (!text.empty()) text += ", ";
        text += d.PlaceDetail + ":" + std::string(EBreakName(d.Breakdown)) + (d.Missing ? ":missing" : "");
    }
    return "[" + text + "]";
}

}  // namespace

void TuningManager::ReleaseHandOver() {
    _carComponent = nullptr;
    CarId.clear();
    _initialBreakdowns.reset();
    _repairToReport = false;
}

void TuningManager::BeginTuning(engine::GameObject& car, bool tun) {
    _carComponent = car.GetComponent<OwnedCarComponent>();
    IsTuning = tun;
}

void TuningManager::SetInitialBreakdowns(const std::vector<Detail>* list) {
    if (list) _initialBreakdowns = *list;
    else _initialBreakdowns.reset();
    _repairToReport = list && !list->empty();
    engine::LogInfo("_initialBreakdowns = {}", BreakdownsText(list));
}

bool TuningManager::NeedsRepair(const std::vector<Detail>& breakdowns) {
    return std::any_of(breakdowns.begin(), breakdowns.end(), [](const Detail& d) {
        return d.Breakdown == EBreak::Repair || d.Breakdown == EBreak::Replacement;
    });
}

void TuningManager::ShowLiftActionPanel(Action onRepair, Action onTuning, Action onReturn,
                                        const std::vector<Detail>& breaks) {
    SetShown(liftActionPanel, true);
    Bind(repairButton, std::move(onRepair));
    Bind(tuningButton, std::move(onTuning));
    Bind(returnButton, std::move(onReturn));
    SetShown(RepairNotification, NeedsRepair(breaks));
}

void TuningManager::HideLiftActionPanel() { SetShown(liftActionPanel, false); }

void TuningManager::OnPlayerData() {
    _hiddenForVisit.ShowAgain();
    HideLiftActionPanel();
}

void TuningManager::OffPlayerData() {
    // Called again after each scene close of the visit: what is hidden already
    // stays remembered from the first time.
    for (const engine::Handle<engine::GameObject>* object : {&PlayerUI, &MainUI, &TutorialPanel, &PlayerObject})
        _hiddenForVisit.Hide(object->Get());
}

void TuningManager::OnTuningSceneClosed(AdaptiveSceneController::SceneResult result) {
    if (!_carComponent.Get()) return;  // a board or tuning order's scene: not ours
    // The parts are taken now, while the closing scene is certainly still there.
    std::vector<engine::Handle<DetailView>> parts;
    if (!IsTuning) parts = LoadCarOrder::Details();
    StartCoroutine(SceneClosed(result, std::move(parts)));
}

engine::Routine TuningManager::SceneClosed(AdaptiveSceneController::SceneResult result,
                                           std::vector<engine::Handle<DetailView>> parts) {
    co_await engine::WaitForEndOfFrame();
    OwnedCarComponent* car = _carComponent.Get();
    if (!car) co_return;

    const std::vector<DetailView*> live = Live(parts);
    if (IsTuning) {
        // The tuning scene's car loader is not part of this game yet; nothing of it to store.
        engine::LogWarning("TuningManager: no tuning scene parts to store for '{}'", CarId);
    } else if (live.empty()) {
        // Storing nothing would wipe the car's fitting.
        engine::LogWarning("TuningManager: the repair scene left no parts; the fitting of '{}' is kept", CarId);
    } else {
        engine::LogInfo("Save Details - no tuning");
        TuningCarStorage::SaveDetails_OwnedCar(station::CarId(*car), live);
        // The car's list follows what the repair left, or reloading it would break the repaired parts again.
        car->Breakdowns = station::RemainingFromRepair(live);
    }

    station::ReloadCar(*car);
    station::Reprice(*car);

    SetShown(CameraCutScene, true);
    OffPlayerData();
    // Back at the station's choice: the panel stepped aside while the scene was open.
    SetShown(liftActionPanel, true);

    const bool needsRepair = NeedsRepair(car->Breakdowns);
    // Only a repair that was finished and had something to repair counts, and once per snapshot.
    if (!IsTuning && result.value_or(false) && _repairToReport && !needsRepair) {
        _repairToReport = false;
        QuestManager::Report(QuestTaskType::RepairCar, 1);
    }

    SetShown(RepairNotification, needsRepair);
    engine::LogInfo("OnSceneClosed - {}", needsRepair ? "True" : "False");
}

void TuningManager::AdoptSceneObjects(const TuningManager& copy) {
    CameraCutScene = copy.CameraCutScene;
    liftActionPanel = copy.liftActionPanel;
    repairButton = copy.repairButton;
    tuningButton = copy.tuningButton;
    returnButton = copy.returnButton;
    RepairNotification = copy.RepairNotification;
    MainUI = copy.MainUI;
    TutorialPanel = copy.TutorialPanel;
    PlayerUI = copy.PlayerUI;
    PlayerObject = copy.PlayerObject;
    _hiddenForVisit.Forget();  // the objects of the earlier load are gone
}

void TuningManager::Awake() {
    // Placed inside the station's template; only the manager itself outlives the garage scene.
    if (!InstanceIn(GetWorld()) && GetTransform().Parent()) GetTransform().SetParent(nullptr, true);
    if (!ClaimInstance()) {
        // The garage scene was loaded again: the running manager works with that load's objects.
        if (TuningManager* live = InstanceIn(GetWorld())) {
            live->AdoptSceneObjects(*this);
            live->HideLiftActionPanel();
        }
        return;
    }
    HideLiftActionPanel();
}

void TuningManager::Start() {
    if (!IsLiveInstance()) return;
    if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate()) {
        engine::LogInfo("AdaptiveSceneController.Instance != null");
        _sceneClosed = controller->OnSceneClosed.Subscribe(this, &TuningManager::OnTuningSceneClosed);
    }
}

void TuningManager::OnDestroy() { _sceneClosed.Reset(); }

void TuningManager::Describe(engine::TypeBuilder<TuningManager>& t) {
    t.Field("CarId", &TuningManager::CarId);
    t.Field("IsTuning", &TuningManager::IsTuning);
    t.Field("CameraCutScene", &TuningManager::CameraCutScene);
    t.Field("liftActionPanel", &TuningManager::liftActionPanel);
    t.Field("repairButton", &TuningManager::repairButton);
    t.Field("tuningButton", &TuningManager::tuningButton);
    t.Field("returnButton", &TuningManager::returnButton);
    t.Field("RepairNotification", &TuningManager::RepairNotification);
    t.Field("MainUI", &TuningManager::MainUI);
    t.Field("TutorialPanel", &TuningManager::TutorialPanel);
    t.Field("PlayerUI", &TuningManager::PlayerUI);
    t.Field("PlayerObject", &TuningManager::PlayerObject);
}

}  // namespace game
