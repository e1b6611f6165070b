/*
 * Shows the stored warehouse records as cells and adds new parts to the store. Parts added with a
 * cell are appended to WarehouseSlots first and then passed to AddCell, so the store is complete
 * even when no cell can be made; AddSaveDetail and the tuning path only append, and their parts
 * appear at the next LoadAll. Start loads the cells and subscribes to the tuning scene's closing,
 * and OnDestroy ends that subscription. _cells and _shown grow and empty together, so one index
 * means the same part in both.
 */
#include "cars/warehouse/ware_inventory.hpp"

#include "cars/catalogue/cars_data.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/scene_flow/adaptive_scene_controller.hpp"
#include "orders/model/order.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"
#include "tuning/warehouse/ware_inventory_saves.hpp"

namespace game {

// Gives null for an index outside the list. The handle is resolved on each call, so callers should
// check the result even for an index in range.
Inventory::CellAction* WareInventory::Cell(int i) const {
    if (i < 0 || i >= CellCount()) return nullptr;
    return _cells[static_cast<std::size_t>(i)].Get();
}

void WareInventory::Start() {
    LoadAll();
    _loaded = true;
    if (AdaptiveSceneController* controller = AdaptiveSceneController::GetOrCreate()) {
        // The callback holds this, so the subscription must not outlive the component. It is kept
        // through OnDisable, which means a tuning run that closes while the warehouse is inactive
        // is still handled.
        _tuningClosed = controller->CloseTuningSceneAction.Subscribe(
            [this](AdaptiveSceneController::SceneResult result) { AddBaseDetailsAfterTuning(result); });
    }
}

void WareInventory::OnDisable() { SaveAll(); }
void WareInventory::OnDestroy() { _tuningClosed.Reset(); }
void WareInventory::OnApplicationQuit() { SaveAll(); }

// Handles that no longer resolve are skipped. Both lists are emptied together to keep CellCount
// and Shown in agreement.
void WareInventory::ClearCells() {
    for (const auto& handle : _cells)
        if (Inventory::CellAction* cell = handle.Get()) GetWorld().Destroy(&cell->GetGameObject());
    _cells.clear();
    _shown.clear();
}

// A missing template or a failed copy leaves both lists untouched, so a part without a cell is
// absent from Shown as well. The stored list is not affected either way.
void WareInventory::AddCell(const WarehouseRecord& record) {
    Inventory::CellAction* prefab = cellPrefab.Get();
    if (!prefab) {
        engine::LogError("[Ware] '{}' has no cell template; the part {} is stored but not shown",
                         GetGameObject().Name(), record.part.Detail);
        return;
    }
    engine::GameObject* copy = GetWorld().Instantiate(prefab->GetGameObject(), cellsParent.Get(), false);
    auto* cell = copy ? copy->GetComponent<Inventory::CellAction>() : nullptr;
    if (!cell) return;
    _cells.emplace_back(cell);
    _shown.push_back(record);
    // Each record is a single part, so its view shows a count of 1; equal parts get a cell each
    // and are not stacked.
    if (Inventory::InteractiveCell* item = cell->Resource()) {
        item->Clear();
        cell->SetActiveCell();
        item->SetCount(1);
    }
}

void WareInventory::LoadAll() {
    // Without this, a second load would add the whole list again below the cells already there.
    ClearCells();
    engine::LogInfo("LoadAll");
    for (const WarehouseRecord& record : WarehouseSlots::Load(GetWorld().Prefs())) AddCell(record);
}

void WareInventory::SaveAll() {
    engine::LogInfo("AddWarehouseDetail _cells= {}", _cells.size());
    engine::LogInfo("AddWarehouseDetail SaveAll");
    // The stored list is the warehouse; this view's cells may be older than parts another
    // warehouse (or AddSaveDetail) added since, so they are never written over it.
    engine::PrefStore& prefs = GetWorld().Prefs();
    // Reading and rewriting brings the text to its full form: a record stored as "Car;P1" comes
    // back as "Car;P1;None", and entries that name no part are dropped.
    WarehouseSlots::Save(prefs, WarehouseSlots::Load(prefs));
}

void WareInventory::AddWarehouseDetail(const DetailData& data) {
    std::string carId;
    // Reading the selected part raises the scene's check event, as every reader does.
    const bool selected = LoadCarOrder::SelectDetail().has_value();
    // Both a selected part and an order are needed; with either missing, the id stays empty and
    // the part is stored without a car.
    if (const auto order = LoadCarOrder::GetOrder(); selected && order) carId = order->Car;
    AddWarehouseDetail(data, carId);
}

void WareInventory::AddWarehouseDetail(const DetailData& data, std::string_view carId) {
    const WarehouseRecord record{std::string(carId), data};
    WarehouseSlots::Append(GetWorld().Prefs(), {record});
    AddCell(record);
    engine::LogInfo("AddWarehouseDetail BeforeOrder");
}

int WareInventory::AddStripLeftovers(const std::vector<SlotData>& slots) {
    std::string carId;
    if (const auto order = LoadCarOrder::GetOrder()) carId = order->Car;
    std::vector<WarehouseRecord> records;
    for (const SlotData& slot : slots) {
        // Slots that are empty or used up add nothing, and they do not count towards the returned
        // number.
        if (slot.key.empty() || slot.count <= 0) continue;
        WarehouseRecord record;
        record.carId = carId;
        // The slot's own breakdown: a part still broken stays broken in the warehouse.
        record.part.FromString(slot.obj, slot.key);
        // A slot with count 2 becomes two equal records, because the stored list has no count
        // field.
        for (int i = 0; i < slot.count; ++i) records.push_back(record);
    }
    // Returning here avoids a write to the store when the strip held nothing.
    if (records.empty()) return 0;
    WarehouseSlots::Append(GetWorld().Prefs(), records);
    for (const WarehouseRecord& record : records) AddCell(record);
    return static_cast<int>(records.size());
}

void WareInventory::AddSaveDetail(std::string_view carId, const DetailData* detailContent) {
    if (!detailContent) {
        engine::LogWarning("[WarehouseSaver] Попытка сохранить пустой DetailContent");
        return;
    }
    engine::LogError("save");
    const WarehouseRecord record{std::string(carId), *detailContent};
    WarehouseSlots::Append(GetWorld().Prefs(), {record});
    engine::LogInfo("[WarehouseSaver] Добавлен слот: {}", WarehouseSlots::FormatOne(record));
}

std::optional<WareInventory::TunedCar> WareInventory::LastTunedCar() const {
    AdaptiveSceneController* controller = AdaptiveSceneController::Instance();
    if (!controller || !controller->TuningOnMainScene()) return std::nullopt;
    const SendAddScene& data = *controller->TuningOnMainScene();
    TunedCar car;
    // The tuning order's own car name comes first; the scene's car is used when there is no order
    // or its name is empty.
    car.carKey = data.tuningOrderData && !data.tuningOrderData->CarName.empty() ? data.tuningOrderData->CarName : data.car;
    if (car.carKey.empty()) return std::nullopt;
    // The model comes only from the catalogue. If the catalogue is missing or does not know the
    // key, the model stays None and the function returns nothing, so no caller goes on with a car
    // it cannot name.
    if (auto cars = GetWorld().GetContent().Load<CarsData>(CarsData::kResourceName)) {
        if (const CarEntry* entry = cars->Find(car.carKey)) car.model = entry->CarTypeP;
    }
    if (car.model == CarTypeEnum::None) return std::nullopt;
    return car;
}

// An absent result and a false one both stop here and leave the tuning saves as they were. When
// two warehouses hear the same closing, the first moves the parts and clears them, and the second
// finds none left for that model.
void WareInventory::AddBaseDetailsAfterTuning(std::optional<bool> result, std::optional<TunedCar> car) {
    if (!result || !*result) return;
    if (!car) car = LastTunedCar();
    if (!car) {
        engine::LogError("[Ware] a completed tuning run names no known car; its base parts stay in the tuning saves");
        return;
    }
    const std::string modelId(CarTypeName(car->model));
    engine::LogError("ADD CAR NAME: {}Car name: {}", modelId, car->carKey);
    std::vector<WarehouseRecord> records;
    // The tuning saves are searched by model name, while the warehouse record carries the
    // catalogue key, so the two ids must not be swapped.
    for (const std::string& partId : WareInventorySaves::GetDetailsForCar(modelId)) {
        WarehouseRecord record;
        record.carId = car->carKey;
        record.part.Detail = partId;
        records.push_back(std::move(record));
    }
    // The parts are written to the warehouse before ClearAll removes them from the tuning saves;
    // in the reverse order, a stop between the two steps would lose them.
    WarehouseSlots::Append(GetWorld().Prefs(), records);
    for (const WarehouseRecord& record : records)
        engine::LogInfo("[WarehouseSaver] Добавлен слот: {}", WarehouseSlots::FormatOne(record));
    // Only this model's taken-off parts: another model's, left by a run whose order was not
    // completed, are still owed to that car.
    WareInventorySaves::ClearAll(modelId);
}

void WareInventory::Describe(engine::TypeBuilder<WareInventory>& t) {
    t.Field("cellPrefab", &WareInventory::cellPrefab);
    t.Field("cellsParent", &WareInventory::cellsParent);
}

}  // namespace game
