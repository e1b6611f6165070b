#include "cars/repair/car_cell.hpp"

#include <algorithm>

#include "cars/inventory/details_stash.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/di/di_container.hpp"
#include "orders/model/order.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {
namespace {

engine::ResettableStatic<CarCell*>& InstanceSlot() {
    static engine::ResettableStatic<CarCell*> slot;
    return slot;
}

/// The car model of the order being repaired, as the stash and the tuning saves name it.
std::string OrderModelId() {
    const auto order = LoadCarOrder::GetOrder();
    return order ? std::string(CarTypeName(order->CarType)) : std::string("default");
}

}  // namespace

std::optional<int> OpeningStock::Fit(std::string_view partId, int inStrip) {
    const auto opened = _opening.find(partId);
    const int opening = opened == _opening.end() ? 0 : opened->second;
    auto fitted = _fitted.find(partId);
    const int used = fitted == _fitted.end() ? 0 : fitted->second;
    const int openingLoose = opening - used;
    // More loose than the opening parts left: a part that came in later is there to use.
    if (openingLoose <= 0 || inStrip > openingLoose) return std::nullopt;
    if (fitted == _fitted.end()) fitted = _fitted.emplace(std::string(partId), 0).first;
    ++fitted->second;
    return openingLoose - 1;
}

CarCell* CarCell::Instance() { return *InstanceSlot(); }

void CarCell::Inject(engine::DiContainer& container) {
    if (auto* strip = container.TryResolve<ViewInventory>()) _viewInventory = strip;
}

void CarCell::Initialize() {
    *InstanceSlot() = this;
    // The strip has loaded, and taken over a tuning run's stash, by the time the scene starts.
    _opening = OpeningStock(StripCounts());
}

void CarCell::Dispose() {
    if (Instance() == this) *InstanceSlot() = nullptr;
}

OpeningStock::Counts CarCell::StripCounts() const {
    OpeningStock::Counts counts;
    const ViewInventory* strip = _viewInventory.Get();
    if (!strip) return counts;
    for (int i = 0; i < strip->CellCount(); ++i) {
        const Inventory::CellAction* slot = strip->Cell(i);
        const Inventory::InteractiveCell* view = slot ? slot->Resource() : nullptr;
        if (view && !view->Name.empty()) counts[view->Name] += view->Count;
    }
    return counts;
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
    LoadCarOrder::UpSelect();

    if (part->GetCountBolt() < 0) {
        ShowFittedAtOnce(*part);
    } else {
        ShowScrewingOn(*part);
    }

    const bool tuningPart = !dValue->TunningDetailKey.empty();
    if (!tuningPart) SettleTuningWarehouse(dValue->Detail);
    DetailsStash::DecrementForCar(OrderModelId(), tuningPart ? dValue->TunningDetailKey : dValue->Detail, 1);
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
    const std::string model = OrderModelId();
    const std::vector<std::string> stored = WareInventorySaves::GetDetailsForCar(model);
    if (std::count(stored.begin(), stored.end(), partId) > *openingLeft)
        WareInventorySaves::RemoveWarehouseDetail(model, partId);
}

void CarCell::ShowFittedAtOnce(DetailView& part) {
    const int stage = TutorialManager::CurrentStage();
    part.IsSet = true;
    LoadCarOrder::CheckDetail().Raise();
    if (stage == 1 || stage == 3 || stage == 8 || stage == 13) TutorialManager::TriggerAt(stage);
}

void CarCell::ShowScrewingOn(DetailView& part) {
    // Screwing on counts the bolts driven in from none: a count left from unscrewing, or the
    // template's full count on a part that was missing, would finish it after one bolt.
    part.BoltCheck = 0;
    part.CloseBolt();
    part.SetBoltsActive(true);
}

}  // namespace game
