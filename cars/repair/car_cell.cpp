#include "cars/repair/car_cell.hpp"

#include <algorithm>

#include "cars/inventory/view_inventory.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/camera_repair_select.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/repair/repair_car.hpp"
#include "cars/repair/repair_view.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {
namespace {

engine::ResettableStatic<CarCell*>& InstanceSlot() {
    static engine::ResettableStatic<CarCell*> slot;
    return slot;
}

void SetShown(const engine::Handle<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

}  // namespace

std::optional<int> OpeningStock::Fit(std::string_view partId, int inStrip) {
    const std::string id(partId);
    const auto opened = _opening.find(id);
    const int opening = opened == _opening.end() ? 0 : opened->second;
    int& used = _fitted[id];
    const int openingLoose = opening - used;
    // More loose than the opening parts left: a part that came in later is there to use.
    if (openingLoose <= 0 || inStrip > openingLoose) return std::nullopt;
    ++used;
    return openingLoose - 1;
}

CarCell* CarCell::Instance() { return *InstanceSlot(); }

void CarCell::Inject(engine::DiContainer& container) {
    _world = &container.GetWorld();
    if (auto* cam = container.TryResolve<CameraRepairSelect>()) _cam = cam;
    _car = container.TryResolve<RepairCar>();
    if (auto* view = container.TryResolve<RepairView>()) _view = view;
    if (auto* strip = container.TryResolve<ViewInventory>()) _viewInventory = strip;
}

void CarCell::Initialize() {
    *InstanceSlot() = this;
    // The strip has loaded, and taken over a tuning run's stash, by the time the scene starts.
    _opening = OpeningStock(StripCounts());
}

void CarCell::Dispose() {
    _alive.Cancel();
    if (Instance() != this) return;
    *InstanceSlot() = nullptr;
}

void CarCell::Begin(engine::Task<void> task) {
    if (_world && !_alive.IsCancellationRequested()) _world->Routines().Run(std::move(task), _alive.Token());
}

OpeningStock::Counts CarCell::StripCounts() const {
    const ViewInventory* strip = _viewInventory.Get();
    return strip ? strip->GetResourceCounts() : OpeningStock::Counts{};
}

bool CarCell::AddDetail(const DetailData* dValue) {
    if (!dValue || dValue->Detail.empty()) return false;
    DetailView* part = LoadCarOrder::FindOnName(dValue->Detail).Get();
    if (!part) return false;

    const bool active = part->GetGameObject().ActiveSelf();
    const bool missing = part->GetDetailData().missing;
    const bool occupied = active && !missing;
    engine::LogInfo("[AddDetail] place='{}' IsSet={} activeSelf={} missing={}", dValue->Detail, occupied, active,
                    missing);
    // A taken slot is left exactly as it is: calling it fitted here would also call a part
    // that is still being screwed on fitted.
    if (occupied) return false;
    part->IsSet = false;

    part->ApplyFromDetailDataForRepair(dValue);
    part->SetDetail(dValue->BreakType);
    part->GetDetailData().missing = false;
    part->GetGameObject().SetActive(true);
    if (_car) _car->SetDetail(part);
    LoadCarOrder::UpSelect();

    if (part->GetCountBolt() < 0) {
        ShowFittedAtOnce(*part);
    } else {
        ShowScrewingOn(*part);
    }

    const bool tuningPart = !dValue->TunningDetailKey.empty();
    if (!tuningPart) SettleTuningWarehouse(dValue->Detail);
    ViewInventory::DecrementFromDetailsStash(tuningPart ? dValue->TunningDetailKey : dValue->Detail, 1);
    LoadCarOrder::SumAllStat();
    return true;
}

void CarCell::SettleTuningWarehouse(const std::string& partId) {
    // A stored base part of a tuning run goes only with a part that was in the strip when the
    // scene opened, and only while the stored ones outnumber such parts still loose.
    const auto counts = StripCounts();
    const auto held = counts.find(partId);
    const std::optional<int> openingLeft = _opening.Fit(partId, held == counts.end() ? 0 : held->second);
    if (!openingLeft) return;
    const std::string model = ViewInventory::GetRepairCarId();
    const std::vector<std::string> stored = WareInventorySaves::GetDetailsForCar(model);
    if (std::count(stored.begin(), stored.end(), partId) > *openingLeft)
        WareInventorySaves::RemoveWarehouseDetail(model, partId);
}

void CarCell::ShowFittedAtOnce(DetailView& part) {
    const int stage = TutorialManager::CurrentStage();
    if (_car) Begin(_car->ExitBoltMode());
    if (CameraRepairSelect* cam = _cam.Get()) Begin(cam->SetInit());
    RepairView* view = _view.Get();
    if (view) {
        SetShown(view->GameUi, true);
        SetShown(view->BoltPanel_Repair, false);
        view->SetActive(true);
    }
    part.IsSet = true;
    LoadCarOrder::CheckDetail().Raise();
    if (stage == 1 || stage == 3 || stage == 8 || stage == 13) TutorialManager::TriggerAt(stage);
    if (view) view->PlayInstallSound();
}

void CarCell::ShowScrewingOn(DetailView& part) {
    if (RepairView* view = _view.Get()) {
        SetShown(view->GameUi, false);
        SetShown(view->BoltPanel_Repair, true);
        view->SetActive(false);
    }
    if (CameraRepairSelect* cam = _cam.Get()) {
        engine::GameObject* pose = part.GetCameraTo().Get();
        if (pose) Begin(cam->CamSelect(&pose->GetTransform()));
    }
    // Screwing on counts the bolts driven in from none: a count left from unscrewing, or the
    // template's full count on a part that was missing, would finish it after one bolt.
    part.BoltCheck = 0;
    part.CloseBolt();
    part.SetBoltsActive(true);
}

}  // namespace game
