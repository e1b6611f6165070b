/*
 * Runs a paid repair bench: a part in need of repair is dropped on it, paid for, held while a bar
 * fills, then returned to the strip of car parts. OnDrop accepts or refuses the part and starts
 * the Repair coroutine, which ends in ReturnPart; if the strip is full, the part stays and Update
 * looks for room each frame. _detailData carries the part's record from the drag to the return and
 * must not change while the bench is busy. OnSceneClosed cuts this short, sending the part to the
 * strip or else to the warehouse.
 */
#include "cars/repair/repair_cell.hpp"

#include <algorithm>
#include <string>

#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/view_inventory.hpp"
#include "cars/repair/load_car_order.hpp"
#include "cars/warehouse/warehouse_slots.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/di/di_container.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text_graphic.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "frame/wallet/coins.hpp"
#include "orders/model/order.hpp"
#include "orders/tutorial/tutorial_manager.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game {

// Fills only empty handles, so a strip or wallet already set through the described fields wins.
// What the container lacks stays empty.
void RepairCell::Inject(engine::DiContainer& container) {
    if (!_inventory) {
        if (auto* strip = container.TryResolve<ViewInventory>()) _inventory = strip;
    }
    if (!_coins) {
        if (auto* wallet = container.TryResolve<Coins>()) _coins = wallet;
    }
}

// Made on first use, because _inventory may be empty until Inject has run. The bench owns the
// adapter; callers get null while there is no inventory.
IRepairStrip* RepairCell::Strip() {
    if (!_strip && _inventory) _strip = std::make_unique<ViewInventoryStrip>(_inventory);
    return _strip.get();
}

// Empty when there is no strip, no drag or the dragged cell has no name. A record held by the cell
// itself goes before the scene's selected part.
std::optional<DetailData> RepairCell::DraggedPart() const {
    const ViewInventory* strip = _inventory.Get();
    const Inventory::InteractiveCell* drag = strip ? strip->DragCell() : nullptr;
    if (!drag || drag->Name.empty()) return std::nullopt;
    if (const auto* part = dynamic_cast<const ViewCellNotifRepair*>(drag); part && part->DetailContent)
        return part->DetailContent;
    // The drag start made the dragged part the scene's selected part.
    return LoadCarOrder::SelectDetail();
}

void RepairCell::Start() {
    if (engine::TextGraphic* text = costRepair.Get()) text->SetText(std::to_string(cost));
    ShowPlanes(false, false);
    if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate())
        _sceneClosed = controller->OnSceneClosed.Subscribe(this, &RepairCell::OnSceneClosed);
}

// Ends the subscription, so a scene close cannot call into a destroyed bench.
void RepairCell::OnDestroy() { _sceneClosed.Reset(); }

// RepairPlane and repairPlane are two objects whose names differ only in case: the first is lit
// together with mainRepairPlane during a drag, the second shows a repair under way.
void RepairCell::ShowPlanes(bool highlight, bool progress) {
    if (engine::GameObject* go = RepairPlane.Get()) go->SetActive(highlight);
    if (engine::GameObject* go = mainRepairPlane.Get()) go->SetActive(highlight);
    if (engine::GameObject* go = repairPlane.Get()) go->SetActive(progress);
}

void RepairCell::SetProgress(float value) {
    if (engine::Slider* bar = slider.Get()) bar->SetValue(value);
}

// More than a query: it also stores the dragged part's record, which OnDrop then relies on. True
// means that the part's break type is Repair; no distance is measured.
bool RepairCell::IsClose() {
    const std::optional<DetailData> dragged = DraggedPart();
    if (!dragged) return false;
    // While busy the bench keeps the record of the part it holds.
    if (!IsBusy()) _detailData = dragged;
    return dragged->BreakType == EBreak::Repair;
}

void RepairCell::Update() {
    if (_waitingForRoom) {
        if (StripHasRoom()) ReturnPart();
        return;
    }
    // Set from a paid drop until the part has left, so the highlights are not touched during a
    // repair.
    if (_isMouseOver) return;
    const bool close = IsClose();
    if (engine::GameObject* go = RepairPlane.Get()) go->SetActive(close);
    if (engine::GameObject* go = mainRepairPlane.Get()) go->SetActive(close);
}

void RepairCell::OnDrop(engine::PointerEventData& eventData) {
    engine::GameObject* dragged = eventData.DragObject();
    auto* source = dragged ? dragged->GetComponent<Inventory::InteractiveCell>() : nullptr;
    if (!source || source->Name.empty()) return;
    // The drop reaches the bench before the dragged view's own end of drag. The bench settles
    // it here, taking the unit or refusing it, and the end of drag only puts the view back:
    // left to itself it would move the unit onto the bench's slot even when refused.
    source->MarkDropHandled();

    if (engine::GameObject* go = mainRepairPlane.Get()) go->SetActive(false);
    if (IsBusy()) {
        // A second part never displaces the one under repair; the repair runs on.
        engine::LogInfo("[RepairCell] drop refused: the bench is busy with {}", cell ? cell->Name : std::string());
        return;
    }
    // Called for its side effect too: it puts the dropped part's record into _detailData. It has
    // to come after the busy check, which protects the record of a part already held.
    const bool repairable = IsClose();
    if (engine::GameObject* go = repairPlane.Get()) go->SetActive(repairable);
    Inventory::InteractiveCell* bench = cell.Get();
    if (!repairable || !bench || !bench->Name.empty()) {
        engine::LogInfo("[RepairCell] drop refused: {} is not a part to repair", source->Name);
        ShowPlanes(false, false);
        _isMouseOver = false;
        _detailData.reset();
        return;
    }
    // Payment comes after the checks on the part and the slot, so a part refused there costs
    // nothing. Without any wallet the drop is refused.
    Coins* wallet = _coins.Get() ? _coins.Get() : Coins::Instance();
    if (!wallet || !wallet->Pay(cost)) {
        engine::LogInfo("[RepairCell] drop refused: a repair costs {}", cost);
        ShowPlanes(false, false);
        _isMouseOver = false;
        _detailData.reset();
        return;
    }
    _isMouseOver = true;
    // The bench copies the look and name from the source before TakeOneUnit changes it.
    bench->SetView(source->Block, source->Name);
    bench->SetCount(1);
    bench->GetGameObject().SetActive(true);
    if (auto* shown = dynamic_cast<ViewCellNotifRepair*>(bench)) {
        shown->DetailContent = _detailData;
        shown->SetIcon();
    }
    source->TakeOneUnit();
    StartCoroutine(Repair());
}

// Progress is the share of timeRepair gone by: with 4 s, 1 s gives 0.25, and a last frame ending
// at 4.1 s is capped at 1. A time of zero or less skips the loop and finishes at once.
engine::Routine RepairCell::Repair() {
    _isRepair = true;
    if (engine::GameObject* go = mainRepairPlane.Get()) go->SetActive(false);
    if (engine::GameObject* go = repairPlane.Get()) go->SetActive(true);
    SetProgress(0.f);
    if (engine::GameObject* go = Animations.Get()) go->SetActive(false);
    float elapsed = 0.f;
    while (elapsed < timeRepair) {
        co_await engine::NextFrame();
        elapsed += GetWorld().Time().deltaTime;
        SetProgress(timeRepair > 0.f ? std::min(elapsed / timeRepair, 1.f) : 1.f);
    }
    SetProgress(1.f);
    // Must come before ReturnPart, which copies this record into what the strip receives.
    if (_detailData) _detailData->BreakType = EBreak::None;
    _isRepair = false;
    ReturnPart();
}

// A missing strip counts as a full one, so the part waits on the bench and is not lost.
bool RepairCell::StripHasRoom() {
    IRepairStrip* strip = Strip();
    if (!strip) return false;
    DetailData part = _detailData.value_or(DetailData{});
    if (part.Detail.empty() && cell) part.Detail = cell->Name;
    return strip->HasRoomFor(part);
}

// True means that the bench is empty afterwards, also when it held nothing; false means that the
// part and its record are still here.
bool RepairCell::ReturnPart() {
    ShowPlanes(false, false);
    Inventory::InteractiveCell* bench = cell.Get();
    if (!bench || bench->Name.empty()) {
        _isMouseOver = false;
        _waitingForRoom = false;
        _detailData.reset();
        return true;
    }
    // The bench's own record goes back with the repair's result; a tuning part keeps its key.
    DetailData back = _detailData.value_or(DetailData{});
    if (back.Detail.empty()) back.Detail = bench->Name;
    back.missing = false;
    if (!StripHasRoom()) {
        // Kept on the bench, which stays busy, until the strip has room again.
        if (!_waitingForRoom) FloatingTextSpawner::Spawn(stripFullText.GetString());
        engine::LogWarning("[RepairCell] no room in the strip: {} waits on the bench", bench->Name);
        _waitingForRoom = true;
        return false;
    }
    _detailData.reset();
    // AddResourceNotif is given no part, so the record has to be made the selected one first.
    LoadCarOrder::SetSelectDetail(back);
    Strip()->AddResourceNotif();
    bench->Clear();
    _isMouseOver = false;
    _waitingForRoom = false;
    const int stage = TutorialManager::CurrentStage();
    // A returned part moves the tutorial on only when it stands at one of these three stages.
    if (stage == 2 || stage == 7 || stage == 12) TutorialManager::TriggerAt(stage);
    return true;
}

void RepairCell::OnSceneClosed(std::optional<bool> /*result*/) {
    Inventory::InteractiveCell* bench = cell.Get();
    if (!bench || bench->Name.empty()) return;
    // The repair was paid for, so it is applied; the part goes back before the strip saves.
    if (_isRepair && _detailData) _detailData->BreakType = EBreak::None;
    _isRepair = false;
    // Stopped before the part is returned, so the coroutine cannot resume afterwards and work on
    // an emptied bench.
    StopAllCoroutines();
    if (ReturnPart()) return;
    // A full strip at the close: the part goes to the warehouse of loose parts instead.
    WarehouseRecord record;
    if (const auto order = LoadCarOrder::GetOrder()) record.carId = order->Car;
    // The failed ReturnPart left _detailData in place, so the repaired state set above reaches the
    // warehouse too.
    record.part = _detailData.value_or(DetailData{});
    if (record.part.Detail.empty()) record.part.Detail = bench->Name;
    WarehouseSlots::Append(GetWorld().Prefs(), {record});
    engine::LogWarning("[RepairCell] the strip was full at the close: {} went to the warehouse", record.part.Detail);
    _detailData.reset();
    bench->Clear();
    _waitingForRoom = false;
    _isMouseOver = false;
}

void RepairCell::Describe(engine::TypeBuilder<RepairCell>& t) {
    t.Field("timeRepair", &RepairCell::timeRepair);
    t.Field("RepairPlane", &RepairCell::RepairPlane);
    t.Field("repairPlane", &RepairCell::repairPlane);
    t.Field("mainRepairPlane", &RepairCell::mainRepairPlane);
    t.Field("cell", &RepairCell::cell);
    t.Field("slider", &RepairCell::slider);
    t.Field("cost", &RepairCell::cost);
    t.Field("costRepair", &RepairCell::costRepair);
    t.Field("_inventory", &RepairCell::_inventory);
    t.Field("_coins", &RepairCell::_coins);
    t.Field("Animations", &RepairCell::Animations);
    t.Field("stripFullText", &RepairCell::stripFullText);
}

}  // namespace game
