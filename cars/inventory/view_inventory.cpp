/*
 * Builds a grid of slots from scene templates, restores it from a preference record kept for each
 * car model, and writes it back on pause, quit or destruction, and for a non-warehouse grid also
 * when disabled. Awake fixes the record key, then builds, loads and lays out the model's counts; a
 * grid that skipped the building does not save. TryResolveViewAndTemplate turns a key into a view
 * and a car part, ActiveCell shows it, and EnsureDetailContentSmart then gives the slot its part
 * record. The repair strip also takes over a waiting parts stash after loading and replaces the
 * stash when it saves.
 */
#include "cars/inventory/view_inventory.hpp"

#include <algorithm>

#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/inventory/cells/view_cell_notif_repair.hpp"
#include "cars/inventory/details_stash.hpp"
#include "cars/parts/detail_view.hpp"
#include "cars/repair/load_car_order.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "orders/model/order.hpp"
#include "player/inventory/cell_action.hpp"
#include "player/inventory/interactive_cell.hpp"

namespace game {

using Inventory::CellAction;
using Inventory::InteractiveCell;
using Inventory::ViewItem;

namespace {
// Only the first warehouse grid of a run is built (the others share its record).
bool& WarehouseInitialized() {
    static engine::ResettableStatic<bool> flag;
    return *flag;
}

DetailData BlankRecord(const std::string& id) { return DetailData(id, "", TuningDetailType::None, "", "", EBreak::None); }
}  // namespace

std::string ViewInventory::GetRepairCarId() {
    const std::shared_ptr<const Order> order = LoadCarOrder::GetOrder();
    if (!order) return "default";
    return std::string(CarTypeName(order->CarType));
}

InteractiveCell* ViewInventory::DragCell() const { return _dragCell.Get(); }
void ViewInventory::SetDragCell(InteractiveCell* cell) { _dragCell = cell; }

// Null comes back for an index outside the grid and also for a slot whose object has been
// destroyed, since the list holds handles. Callers have to check.
CellAction* ViewInventory::Cell(int i) const {
    if (i < 0 || i >= CellCount()) return nullptr;
    return _cells[static_cast<std::size_t>(i)].Get();
}

void ViewInventory::Awake() {
    // The grid key comes from the repair scene's order as it is now: in the
    // repair scene the loader has set it, having been created first.
    _saveKeyTyped = saveKey + "::" + GetRepairCarIdSafe();
    engine::PrefStore& prefs = GetWorld().Prefs();
    // The plain record is copied only while the typed key has none, so newer data is not
    // overwritten. It also stays in place, so each further car model without a record starts from
    // the same copy. LoadInventory reads the typed key alone and therefore has to come later.
    if (!saveKey.empty() && !prefs.HasKey(_saveKeyTyped) && prefs.HasKey(saveKey)) {
        prefs.SetString(_saveKeyTyped, prefs.GetString(saveKey));
        prefs.Save();
        engine::LogInfo("[ViewInventory] migrated '{}' -> '{}'", saveKey, _saveKeyTyped);
    }
    if (!isWarehouse || !WarehouseInitialized()) {
        // Set before loading because a stash takeover inside LoadInventory ends in SaveInventory,
        // which returns at once while this is false. A later warehouse grid leaves it false and so
        // does not write its empty slot list over the shared record.
        _built = true;
        CreateInventory(inventory.countCell);
        LoadInventory();
        View();
        if (isWarehouse) WarehouseInitialized() = true;
    }
    if (engine::GameObject* panel = inventoryAll.Get()) panel->SetActive(false);
}

void ViewInventory::OnDisable() {
    if (!isWarehouse) SaveInventory();
}

void ViewInventory::OnDestroy() { SaveInventory(); }

void ViewInventory::OnApplicationPause(bool paused) {
    if (paused) SaveInventory();
}

void ViewInventory::OnApplicationQuit() { SaveInventory(); }

// Loads on first use and again when tuningConfig names another asset; a load that gave nothing is
// tried again at the next call. The raw pointer relies on _tuning keeping the asset alive.
const TuningDetailsConfig* ViewInventory::TuningCatalogue() {
    if (tuningConfig.empty()) return nullptr;
    if (!_tuning || _tuningName != tuningConfig) {
        _tuningName = tuningConfig;
        _tuning = GetWorld().GetContent().Load<TuningDetailsConfig>(tuningConfig);
    }
    return _tuning.get();
}

const Inventory::ContainerViewResource* ViewInventory::Views() {
    if (containerViewView.empty()) return nullptr;
    if (!_views || _viewsName != containerViewView) {
        _viewsName = containerViewView;
        _views = Inventory::ContainerViewResource::Load(GetWorld(), containerViewView);
    }
    return _views.get();
}

const ViewItem* ViewInventory::ViewOf(std::string_view key) {
    const Inventory::ContainerViewResource* views = Views();
    return views ? views->Find(key) : nullptr;
}

// Slots are searched in index order, so a gap left by a removed part is filled before the cells
// after it.
CellAction* ViewInventory::FirstEmptyCell() const {
    for (const auto& h : _cells)
        if (CellAction* cell = h.Get(); cell && !cell->IsActive()) return cell;
    return nullptr;
}

int ViewInventory::OccupiedCount() const {
    int n = 0;
    for (const auto& h : _cells)
        if (const CellAction* cell = h.Get(); cell && cell->IsActive()) ++n;
    return n;
}

// The part record is replaced as well, so that the next part shown here does not start with the
// state of the last one.
void ViewInventory::ClearCell(CellAction& cell) {
    InteractiveCell* item = cell.Resource();
    if (!item) return;
    item->Clear();  // tells the slot listeners
    if (auto* part = dynamic_cast<ViewCellNotifRepair*>(item)) part->DetailContent = BlankRecord("");
}

// ---- loading and saving ------------------------------------------------------

void ViewInventory::LoadInventory() {
    // A grid that already has the right number of slots is emptied and reused. Otherwise the old
    // slot objects are destroyed first, because CreateInventory only drops the handles from its
    // list.
    const int count = inventory.countCell;
    if (CellCount() == count && count > 0) {
        ClearAllCells();
    } else {
        for (const auto& h : _cells)
            if (CellAction* cell = h.Get()) GetWorld().Destroy(&cell->GetGameObject());
        CreateInventory(count);
    }

    engine::PrefStore& prefs = GetWorld().Prefs();
    std::optional<InventoryData> saved;
    if (prefs.HasKey(_saveKeyTyped))
        saved = engine::JsonUtility::FromJson<InventoryData>(prefs.GetString(_saveKeyTyped), _saveKeyTyped);
    if (saved) {
        // The saved slot number is the cell number. With five saved slots and four cells, the
        // first four are restored and the fifth is ignored; with fewer saved slots the remaining
        // cells stay empty.
        const int slots = std::min(CellCount(), static_cast<int>(saved->slots.size()));
        for (int i = 0; i < slots; ++i) {
            const SlotData& slot = saved->slots[static_cast<std::size_t>(i)];
            if (slot.key.empty() || slot.count <= 0) continue;
            Resolved resolved;
            if (!TryResolveViewAndTemplate(slot.key, resolved)) {
                engine::LogWarning("[ViewInventory] No ViewItem for '{}'", slot.key);
                continue;
            }
            CellAction* cell = Cell(i);
            ActiveCell(cell, resolved.view, slot.key, slot.count);
            // This builds a whole new record for the key, and the saved text is read into it
            // afterwards. Reversing the two steps would discard the saved state of the part.
            EnsureDetailContentSmart(cell, slot.key, resolved.part.Get(), resolved.basePlace);
            auto* part = dynamic_cast<ViewCellNotifRepair*>(cell ? cell->Resource() : nullptr);
            if (part && !slot.obj.empty()) {
                if (!part->DetailContent) part->DetailContent = BlankRecord(slot.key);
                // For a tuning key the record's part id is the part it replaces, not the key
                // itself; basePlace is empty for keys found directly among the views.
                part->DetailContent->FromString(slot.obj, resolved.basePlace.empty() ? slot.key : resolved.basePlace);
                part->SetTuningCinfig(_tuning);
                part->SetIcon();
            }
        }
    }
    // Only the strip writes the stash, so only the strip takes it over: a
    // crafting or item grid holding the car's parts would lose them at its next save.
    if (isRepairStrip && !isWarehouse) MergeBaseDetailsFromTuningStash();
}

// Cells without a view or key still add an entry, which keeps entry i matched to cell i for
// LoadInventory. The blank part record of an empty slot is not written.
std::vector<SlotData> ViewInventory::LogicSave() const {
    std::vector<SlotData> slots;
    slots.reserve(_cells.size());
    for (const auto& h : _cells) {
        SlotData slot;
        const CellAction* cell = h.Get();
        if (const InteractiveCell* item = cell ? cell->Resource() : nullptr) {
            slot.key = item->Name;
            slot.count = item->Count;
            const auto* part = dynamic_cast<const ViewCellNotifRepair*>(item);
            if (part && part->DetailContent && !item->Name.empty()) slot.obj = part->DetailContent->ToStrings();
        }
        slots.push_back(std::move(slot));
    }
    return slots;
}

bool ViewInventory::CellsIntact() const {
    for (const auto& h : _cells) {
        const CellAction* cell = h.Get();
        if (!cell || !cell->Resource()) return false;
    }
    return true;
}

void ViewInventory::SaveInventory() {
    // While its scene unloads the slots may go before the grid: a record of
    // empty slots would overwrite the one its disabling just wrote.
    if (!MaySave() || !CellsIntact()) return;
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetString(_saveKeyTyped, engine::JsonUtility::ToJson(InventoryData{LogicSave()}));
    prefs.Save();
    ReplaceDetailsStashWithCurrentInventory();
}

void ViewInventory::ReplaceDetailsStashWithCurrentInventory() {
    // Every other grid would write its own items over the car model's parts.
    if (isWarehouse || !isRepairStrip) return;
    DetailsStash::ReplaceFromRepairStrip(*this, GetRepairCarId(), LogicSave());
}

void ViewInventory::SaveBaseDetailAfterRepair(const std::string& key, int count) {
    DetailsStash::UpsertForCar(GetRepairCarId(), key, count, "", DetailsStash::SENDER_REPAIR);
}

void ViewInventory::DecrementFromDetailsStash(const std::string& key, int count) {
    DetailsStash::DecrementForCar(GetRepairCarId(), key, count);
}

void ViewInventory::MergeBaseDetailsFromTuningStash() {
    const TuningDetailsConfig* catalogue = TuningCatalogue();
    auto isTuning = [catalogue](std::string_view key) { return catalogue && catalogue->GetByKey(key); };
    std::optional<DetailsStash::Takeover> stash = DetailsStash::ReadTuningStash(GetRepairCarId(), isTuning);
    if (!stash) return;
    std::map<std::string, int> held = GetResourceCounts();
    // Counts are compared per key. If the strip holds one hood and one trunk and the stash lists
    // two doors and one hood, the plan removes the trunk and adds two doors, while the hood keeps
    // its slot and its state.
    const DetailsStash::MergePlan plan = DetailsStash::PlanMerge(*stash, held);
    // Removal comes first so that the cells it frees can take the added parts.
    for (const auto& [key, count] : plan.remove) RemoveFromInventory(key, count);
    for (const auto& [key, missing] : plan.add) {
        Resolved resolved;
        if (!TryResolveViewAndTemplate(key, resolved)) {
            engine::LogWarning("[ViewInventory] Skip merge add: no ViewItem for '{}' (base or tuning)", key);
            continue;
        }
        int left = missing;
        // A cell size of zero would make each step below add nothing and the loop would not end,
        // hence the minimum of one.
        const int size = std::max(1, inventory.sizeCell);
        while (left > 0 && CanAddResource(key)) {
            if (!InteractiveCell::IsStackable(key)) {
                CellAction* cell = FirstEmptyCell();
                if (!cell) break;
                ActiveCell(cell, resolved.view, key, 1);
                EnsureDetailContentSmart(cell, key, resolved.part.Get(), resolved.basePlace);
                --left;
                continue;
            }
            CellAction* target = nullptr;
            for (const auto& h : _cells) {
                CellAction* cell = h.Get();
                InteractiveCell* item = cell ? cell->Resource() : nullptr;
                if (item && item->Name == key && item->Count < size) {
                    target = cell;
                    break;
                }
            }
            if (target) {
                InteractiveCell* item = target->Resource();
                // Tops up an open stack first. With a size of 5, a stack of 3 and 4 units left, 2
                // are added here and the other 2 are placed on the next pass.
                const int add = std::min(size - item->Count, left);
                item->SetCount(item->Count + add);
                left -= add;
            } else if (CellAction* empty = FirstEmptyCell()) {
                const int add = std::min(left, size);
                ActiveCell(empty, resolved.view, key, add);
                target = empty;
                left -= add;
            } else {
                break;
            }
            EnsureDetailContentSmart(target, key, resolved.part.Get(), resolved.basePlace);
        }
    }
    // The order matters: this ends the tuning scene's stash, and the save then writes the strip's
    // contents as a new stash from the repair side.
    DetailsStash::FinishTakeover(*stash);
    SaveInventory();
}

// ---- showing keys ------------------------------------------------------------

bool ViewInventory::TryResolveViewAndTemplate(const std::string& key, Resolved& out) {
    engine::LogInfo("slotKey = {}", key);
    // Resetting drops the base place and part of an earlier key, since callers test basePlace for
    // emptiness to recognise an ordinary part.
    out = Resolved{};
    if (const ViewItem* view = ViewOf(key)) {
        out.view = *view;
        // The car part is only read from here on: the slot takes its own copy of
        // the part's record, so the strip never changes a part on the car.
        out.part = LoadCarOrder::FindOnName(key);
        return true;
    }
    const TuningDetailData* tuning = TuningCatalogue() ? TuningCatalogue()->GetByKey(key) : nullptr;
    if (!tuning) return false;
    out.basePlace = tuning->DetailData.Detail;
    out.part = LoadCarOrder::FindOnName(out.basePlace);
    // The view comes from the cache, else from the tuning part's own icon, else from the part it
    // replaces. Only the icon form is cached. With none of these the key cannot be shown, although
    // the catalogue knows it.
    if (auto it = _runtimeViews.find(key); it != _runtimeViews.end()) {
        out.view = it->second;
    } else if (!tuning->Icon.empty()) {
        out.view = ViewItem{{}, tuning->Icon};
        _runtimeViews.emplace(key, out.view);
    } else if (const ViewItem* base = ViewOf(out.basePlace)) {
        out.view = *base;
    } else {
        return false;
    }
    LoadCarOrder::SumAllStat();
    return true;
}

void ViewInventory::EnsureDetailContentSmart(CellAction* cell, const std::string& key, const DetailView* part,
                                             const std::string& basePlace) {
    auto* item = dynamic_cast<ViewCellNotifRepair*>(cell ? cell->Resource() : nullptr);
    if (!item) return;
    const TuningDetailData* tuning = TuningCatalogue() ? TuningCatalogue()->GetByKey(key) : nullptr;
    // The part as the car template made it when it is on this car: the slot
    // holds the part itself, not the state of the car's (perhaps damaged) copy.
    const DetailData* templateRecord = part ? LoadCarOrder::FindOnNameDetailData(part->GetDetailData().Detail) : nullptr;
    // Three sources in order of preference: the car template's record, the record of the part on
    // the car, and a blank one carrying just the id for a car without this part.
    DetailData data = templateRecord ? *templateRecord
                      : part         ? part->GetDetailData()
                                     : BlankRecord(tuning ? basePlace : key);
    if (tuning) {
        // Detail names the place on the car and TunningDetailKey the part fitted there.
        // AddResourceNotif relies on this split when it prefers the tuning key over Detail.
        data.Detail = basePlace;
        data.TunningDetailKey = key;
        data.baseMesh = tuning->Mesh;
        data.baseMaterial = tuning->MeshMaterial;
        data.DetailType = tuning->DetailType;
    } else {
        data.Detail = key;
        data.TunningDetailKey.clear();
        if (part) {
            data.baseMesh = part->GetDetailData().baseMesh;
            data.baseMaterial = part->GetDetailData().baseMaterial;
            data.DetailType = part->GetDetailData().DetailType;
        }
    }
    data.missing = false;
    item->DetailContent = std::move(data);
    item->SetTuningCinfig(_tuning);
    item->SetIcon();
}

// ---- the slots -----------------------------------------------------------------

void ViewInventory::ActiveCell(CellAction* cell, const ViewItem& view, const std::string& key, int count) {
    if (!cell || count < 1) return;
    InteractiveCell* item = cell->Resource();
    if (!item) return;
    cell->SetActiveCell();
    item->SetView(view, key);
    item->SetCount(count);  // tells the slot listeners
}

// Places one part in a new cell and keeps its state by copying the selected record instead of
// building a fresh one. The checks come before the cell is touched, so a refusal changes neither
// the grid nor the stash.
void ViewInventory::AddResourceNotif() {
    std::optional<DetailData> selected = LoadCarOrder::SelectDetail();
    if (!selected) return;
    const std::string key = !selected->TunningDetailKey.empty() ? selected->TunningDetailKey : selected->Detail;
    CellAction* cell = FirstEmptyCell();
    if (!CanAddResource(key) || !cell) return;
    Resolved resolved;
    if (!TryResolveViewAndTemplate(key, resolved)) {
        engine::LogWarning("[ViewInventory] AddResourceNotif: no view for '{}' (base or tuning)", key);
        return;
    }
    ActiveCell(cell, resolved.view, key, 1);
    if (auto* part = dynamic_cast<ViewCellNotifRepair*>(cell->Resource())) {
        part->DetailContent = *selected;  // the strip's own copy of the handed-over record
        part->SetTuningCinfig(_tuning);
        part->SetIcon();
    }
    if (isRepairStrip && !isWarehouse) SaveBaseDetailAfterRepair(key, 1);
}

bool ViewInventory::CanAddResource(std::string_view key) const {
    return InteractiveCell::IsStackable(key) || OccupiedCount() < inventory.countCell;
}

bool ViewInventory::CanAddToStack(std::string_view key) const {
    for (const auto& h : _cells) {
        const CellAction* cell = h.Get();
        const InteractiveCell* item = cell && cell->IsActive() ? cell->Resource() : nullptr;
        if (item && item->Name == key && item->Count < inventory.sizeCell) return true;
    }
    return false;
}

bool ViewInventory::CanOpenNewSlot(std::string_view) const { return FirstEmptyCell() != nullptr; }

bool ViewInventory::ContainsResource(std::string_view key) const {
    for (const auto& h : _cells)
        if (const CellAction* cell = h.Get(); cell && cell->IsActive() && cell->Resource()->Name == key) return true;
    return false;
}

std::map<std::string, int> ViewInventory::GetResourceCounts() const {
    std::map<std::string, int> counts;
    for (const auto& h : _cells)
        if (const CellAction* cell = h.Get(); cell && cell->IsActive()) counts[cell->Resource()->Name] += cell->Resource()->Count;
    return counts;
}

// Works through the stacks in cell order. Taking 3 from two stacks of 2 empties the first and
// leaves 1 in the second. A shortfall is not reported.
void ViewInventory::RemoveFromInventory(const std::string& key, int count) {
    if (count < 1) return;
    int left = count;
    for (const auto& h : _cells) {
        if (left <= 0) break;
        CellAction* cell = h.Get();
        if (!cell || !cell->IsActive()) continue;
        InteractiveCell* item = cell->Resource();
        if (item->Name != key) continue;
        // Strictly greater, so a stack that is used up exactly goes through ClearCell and does not
        // stay occupied with a count of zero.
        if (item->Count > left) {
            item->SetCount(item->Count - left);  // tells the slot listeners
            return;
        }
        left -= item->Count;
        ClearCell(*cell);
    }
}

void ViewInventory::AddResource(const std::string& key, int count) {
    if (!CanAddResource(key)) return;
    for (const auto& h : _cells) {
        CellAction* cell = h.Get();
        if (cell && cell->IsActive() && cell->Resource()->Name == key) {
            cell->Resource()->SetCount(cell->Resource()->Count + count);
            return;
        }
    }
    const ViewItem* view = ViewOf(key);
    CellAction* cell = FirstEmptyCell();
    if (view && cell) ActiveCell(cell, *view, key, count);
}

void ViewInventory::AddResource(const std::string& key) {
    CellAction* target = nullptr;
    CellAction* firstEmpty = nullptr;
    for (const auto& h : _cells) {
        CellAction* cell = h.Get();
        if (!cell) continue;
        if (!cell->IsActive()) {
            if (!firstEmpty) firstEmpty = cell;
        } else if (cell->Resource()->Name == key) {
            target = cell;
            break;
        }
    }
    if (!target) target = firstEmpty;
    const ViewItem* view = ViewOf(key);
    if (!target || !view) return;
    // The model is asked last, once a cell and a view are certain, so it does not count a unit
    // that cannot be shown. It returns the new amount for the key, or -1 when it refuses.
    ActiveCell(target, *view, key, inventory.AddResource(key));
}

// Fills from cell 0 and overwrites what is there; cells past the last one used keep their
// contents. A total of 12 with a size of 5 gives 5, 5 and 2.
void ViewInventory::View() {
    int slot = 0;
    const int size = std::max(1, inventory.sizeCell);
    for (const auto& [key, total] : inventory.Resources()) {
        const ViewItem* view = ViewOf(key);
        if (!view) continue;
        int left = total;
        // Strictly greater leaves the last stack to the line after the loop, so 10 units give two
        // stacks of 5 and no third.
        while (left > size && slot < CellCount()) {
            ActiveCell(Cell(slot++), *view, key, size);
            left -= size;
        }
        if (slot < CellCount()) ActiveCell(Cell(slot++), *view, key, left);
    }
}

void ViewInventory::ClearAllCells() {
    for (const auto& h : _cells)
        if (CellAction* cell = h.Get()) ClearCell(*cell);
}

void ViewInventory::CreateInventory(int count) {
    _cells.clear();
    CellAction* slotTemplate = initCell.Get();
    InteractiveCell* viewTemplate = noneCellCountWrite.Get();
    if (count > 0 && (!slotTemplate || !viewTemplate)) {
        engine::LogError("[ViewInventory] '{}': the slot or stack-view template is missing", GetGameObject().Name());
        return;
    }
    engine::World& world = GetWorld();
    const glm::vec3 origin = offset ? offset->Position() : GetTransform().Position();
    // The step is in the cells' parent's units, so that a canvas scaled to a smaller
    // screen keeps every cell inside the grid's panel.
    const glm::vec3 scale = parent ? parent->LossyScale() : GetTransform().LossyScale();
    int column = 0;
    int row = 0;
    for (int i = 0; i < count; ++i) {
        // Cells run along a row and then on to the next. With maxX at 4, cell 5 stands at column
        // 1, row 1, one step from the origin on both axes.
        const glm::vec3 at =
            origin + glm::vec3(offsetStep.x * float(column) * scale.x, offsetStep.y * float(row) * scale.y, 0.f);
        engine::GameObject* slotObject =
            world.Instantiate(slotTemplate->GetGameObject(), at, glm::quat(1.f, 0.f, 0.f, 0.f), parent.Get());
        auto* slot = slotObject ? slotObject->GetComponent<CellAction>() : nullptr;
        // Stopping here, not skipping, keeps the list index equal to the slot ID.
        if (!slot) break;
        slot->_view = this;
        slot->indexList = saveKey;
        slot->ID = i;

        engine::GameObject* viewObject = world.Instantiate(viewTemplate->GetGameObject(), &slot->GetTransform(), false);
        auto* view = viewObject ? viewObject->GetComponent<InteractiveCell>() : nullptr;
        if (view) {
            view->Create(plane.Get(), slot, i, this);
            slot->SetResource(view);
            view->GetTransform().SetLocalPosition(glm::vec3(offset_cell, offset_cell, 0.f));
            // Saved after the offset is applied, so that the stored position is the resting place
            // inside the slot.
            view->SaveOriginalTransform();
            // Each slot's part view starts with a record of its own.
            if (auto* part = dynamic_cast<ViewCellNotifRepair*>(view))
                part->DetailContent = part->DetailContent.value_or(BlankRecord(""));
        }
        // A slot is listed even when its view could not be made; CellsIntact then fails and the
        // grid does not save.
        _cells.emplace_back(slot);

        if (column + 1 < maxX) {
            ++column;
        } else {
            column = 0;
            ++row;
        }
    }
    // The drag image is drawn above the slots.
    if (InteractiveCell* drag = DragCell()) drag->GetTransform().SetAsLastSibling();
}

void ViewInventory::IsolationCheck(int n) {
    const int count = CellCount();
    // With no cells the wrap below could yield -1, and there is no slot to report.
    if (count == 0) return;
    if (n >= count) n = 0;
    if (n < 0) n = count - 1;
    _cellActive = n;
    ScrollView.Raise(Cell(n));
}

void ViewInventory::RaiseSlotChanged(int slot, const std::string& key, int count) { OnSlotChanged.Raise(slot, key, count); }

void ViewInventory::Update() {
    const float wheel = GetWorld().Input().GetAxis("Mouse ScrollWheel");
    if (wheel == 0.f) return;
    // A positive wheel value goes to the previous slot and a negative one to the next; in a grid
    // of four, going back from slot 0 gives -1, which wraps to 3. The size of the value does not
    // matter, so one frame moves one slot.
    IsolationCheck(wheel > 0.f ? _cellActive - 1 : _cellActive + 1);
}

// Scene data sets the fields by these names, so renaming one would leave existing scenes without
// that value. DragCell is the published name of the private handle.
void ViewInventory::Describe(engine::TypeBuilder<ViewInventory>& t) {
    t.Field("tuningConfig", &ViewInventory::tuningConfig);
    t.Field("inventoryAll", &ViewInventory::inventoryAll);
    t.Field("parent", &ViewInventory::parent);
    t.Field("plane", &ViewInventory::plane);
    t.Field("inventory", &ViewInventory::inventory);
    t.Field("initCell", &ViewInventory::initCell);
    t.Field("DragCell", &ViewInventory::_dragCell);
    t.Field("noneCellCountWrite", &ViewInventory::noneCellCountWrite);
    t.Field("containerViewView", &ViewInventory::containerViewView);
    t.Field("maxX", &ViewInventory::maxX);
    t.Field("offsetStep", &ViewInventory::offsetStep);
    t.Field("offset", &ViewInventory::offset);
    t.Field("offset_cell", &ViewInventory::offset_cell);
    t.Field("saveKey", &ViewInventory::saveKey);
    t.Field("isWarehouse", &ViewInventory::isWarehouse);
    t.Field("isRepairStrip", &ViewInventory::isRepairStrip);
}

}  // namespace game
