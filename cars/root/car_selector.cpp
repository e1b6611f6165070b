/*
 * Keeps the list of a car's parts and changes, saves and restores their state. Awake collects the
 * parts, indexes them by identifier and takes each part's fitted state from whether its object is
 * active. Orders, start tuning and saved records then find parts through that index, while tuning
 * looks and stats come from the catalogue named by `config`. A part's fitted state lives in three
 * places, its object's active flag, `IsSet` and the record's `missing`, and SetDetailActive writes
 * them together. Restoring an owned car ends by handing the resulting breakdowns to the car's
 * owner.
 */
#include "cars/root/car_selector.hpp"

#include <cmath>

#include "cars/catalogue/tuning_details_config.hpp"
#include "cars/parts/car_detail_events.hpp"
#include "cars/parts/detail_view.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/scene_flow/order_saves.hpp"

namespace game {

// The order matters: the index is built from the collected list. The template decides the first
// state, so a part whose object starts inactive counts as missing.
void CarSelector::Awake() {
    CollectDetails();
    CarDetailEvents::OnDetailActiveChanged().Add(this, &CarSelector::LogDetailEvent);
    BuildIndex();
    for (DetailView* part : Details()) {
        part->IsSet = part->GetGameObject().ActiveSelf();
        part->GetDetailData().missing = !part->IsSet;
    }
}

void CarSelector::OnDisable() { CarDetailEvents::OnDetailActiveChanged().Remove(this, &CarSelector::LogDetailEvent); }

void CarSelector::LogDetailEvent(const CarSelector&, const std::string& detailId, bool active) {
    engine::LogInfo("[DetailEvent] {} -> {}", detailId, active ? "ON" : "OFF");
}

// Keeps handles instead of pointers, so a part destroyed later reads as null. The index is
// separate and has to be rebuilt by BuildIndex after a new collection.
void CarSelector::CollectDetails() {
    _collected = true;
    _detailViews.clear();
    for (DetailView* part : GetGameObject().GetComponentsInChildren<DetailView>(true)) _detailViews.emplace_back(part);
}

void CarSelector::BuildIndex() {
    _byId.clear();
    for (DetailView* part : Details()) {
        const std::string& id = part->GetDetailData().Detail;
        if (!id.empty()) _byId.try_emplace(id, part);  // the first in hierarchy order wins
    }
}

// Lets the queries below work before Awake: this const method cannot fill the list, so it searches
// the hierarchy afresh until the list exists.
std::vector<DetailView*> CarSelector::CurrentDetails() const {
    if (_collected) return Details();
    return GetGameObject().GetComponentsInChildren<DetailView>(true);
}

bool CarSelector::UnderEngineLayer(const DetailView& part) const {
    const engine::GameObject* layer = LayerEnd.Get();
    return layer && part.GetTransform().IsChildOf(&layer->GetTransform());
}

bool CarSelector::HasEngineLayer() const { return LayerEnd.Get() != nullptr; }

// Scans the parts instead of using the index, which may not be built yet. The first match wins, as
// in BuildIndex. `active` is the part's own flag, so hiding the whole layer does not change it.
std::optional<EnginePartState> CarSelector::FindPart(std::string_view id) const {
    if (id.empty()) return std::nullopt;
    for (const DetailView* part : CurrentDetails()) {
        const DetailData& record = part->GetDetailData();
        if (record.Detail != id) continue;
        EnginePartState state;
        state.underEngineLayer = UnderEngineLayer(*part);
        state.active = part->GetGameObject().ActiveSelf();
        state.missing = record.missing;
        state.broken = record.IsBreak();
        return state;
    }
    return std::nullopt;
}

std::vector<std::string> CarSelector::EngineLayerPartIds() const {
    std::vector<std::string> ids;
    if (!HasEngineLayer()) return ids;
    for (const DetailView* part : CurrentDetails()) {
        const std::string& id = part->GetDetailData().Detail;
        if (!id.empty() && UnderEngineLayer(*part)) ids.push_back(id);
    }
    return ids;
}

// Skips parts that are gone, so the result can be shorter than `_detailViews` and its positions
// must not be used as indexes into that list.
std::vector<DetailView*> CarSelector::Details() const {
    std::vector<DetailView*> parts;
    parts.reserve(_detailViews.size());
    for (const auto& handle : _detailViews) {
        if (DetailView* part = handle.Get()) parts.push_back(part);
    }
    return parts;
}

DetailView* CarSelector::FindDetail(std::string_view detailId) const {
    if (detailId.empty()) return nullptr;
    auto it = _byId.find(std::string(detailId));
    return it == _byId.end() ? nullptr : it->second.Get();
}

// Loads again when `config` names another resource or the last load gave nothing. The pointer
// belongs to `_config`, so do not keep it across a change of name.
const TuningDetailsConfig* CarSelector::Config() {
    if (config.empty()) return nullptr;
    if (!_config || _configName != config) {
        _configName = config;
        _config = GetWorld().GetContent().Load<TuningDetailsConfig>(config);
    }
    return _config.get();
}

void CarSelector::SetDetailActive(DetailView* dv, bool active) {
    if (!dv) return;
    engine::GameObject& go = dv->GetGameObject();
    const bool wasActive = go.ActiveSelf();
    // Both flags are set before the object changes and the event goes out, so listeners already
    // see the new state. Hiding a part that is already hidden still writes the flags but raises no
    // event.
    dv->IsSet = active;
    dv->GetDetailData().missing = !active;
    go.SetActive(active);
    if (wasActive != go.ActiveSelf())
        CarDetailEvents::RaiseDetailActiveChanged(*this, dv->GetDetailData().Detail, active);
    if (!active) {
        // A listener of the event may have shown the part again.
        go.SetActive(false);
        dv->GetDetailData().missing = true;
    }
}

void CarSelector::ToggleDetailById(std::string_view detailId, bool active) {
    if (DetailView* part = FindDetail(detailId)) SetDetailActive(part, active);
}

// Touches only the parts the list names; the rest keep their state.
void CarSelector::ApplyBreakdowns(const std::vector<Detail>& breakdowns) {
    if (_detailViews.empty() || breakdowns.empty()) return;
    engine::LogInfo("ApplyBreakdowns");
    for (const Detail& detail : breakdowns) {
        DetailView* part = FindDetail(detail.PlaceDetail);
        // Missing wins over broken: the part is hidden and its breakdown is left as it was. An
        // entry with Repair and Missing therefore does not mark the part for repair.
        if (part && detail.Missing) {
            SetDetailActive(part, false);
            continue;
        }
        if (part) {
            SetDetailActive(part, true);
            part->SetDetail(detail.Breakdown);
            engine::LogInfo("ApplyBreakdowns + {} missing={} on {}", detail.PlaceDetail,
                            detail.Missing ? "True" : "False", GetGameObject().Name());
        } else {
            // Not on this car (another model's part, or a stale order): skipped.
            engine::LogWarning("ApplyBreakdowns + {} missing={} on {}", detail.PlaceDetail,
                               detail.Missing ? "True" : "False", GetGameObject().Name());
        }
    }
}

// Each call flips between marking the breakdowns and clearing the marks, so a second press undoes
// the first.
void CarSelector::HelpBTNLogick() {
    _isSelect = !_isSelect;
    for (DetailView* part : Details()) {
        if (_isSelect) {
            part->SelectBreak();
        } else {
            part->UnSelect();
        }
    }
}

void CarSelector::EndLayerSetActive(bool active) {
    if (engine::GameObject* layer = LayerEnd.Get()) layer->SetActive(active);
}

// The position counts only for a record without an identifier; an unknown identifier gives null
// and never falls back to it. The index goes into `_detailViews` itself, where a destroyed part
// keeps its slot and the later ones do not shift.
DetailView* CarSelector::PartForRecord(const TuningCarStorage::DetailsData& record, std::size_t index,
                                       std::string_view context) const {
    const std::string& id = record.DetailBreak.Detail;
    if (!id.empty()) {
        // By identifier: two templates of one model may list their parts in a
        // different order, and a position would hand one part another's state.
        DetailView* part = FindDetail(id);
        if (!part) engine::LogWarning("[CarSelector] DetailView not found for id='{}' ({})", id, context);
        return part;
    }
    if (index < _detailViews.size()) return _detailViews[index].Get();
    return nullptr;
}

void CarSelector::LoadDetails() {
    engine::LogInfo("CarSelector - LoadDetails");
    // Comes before the early returns, so the layer is hidden even when there is no tuning order to
    // load.
    EndLayerSetActive(false);
    if (OrderSaves::Instance().GetActiveTuningOrder().empty()) return;
    // Done for all parts before the records are read, so a part without a record shows no decor
    // either.
    for (DetailView* part : Details()) part->SetActiveDecor(false);
    std::optional<std::vector<TuningCarStorage::DetailsData>> records = TuningCarStorage::LoadDetails();
    if (!records || records->empty()) return;
    const TuningDetailsConfig* catalogue = Config();
    for (std::size_t i = 0; i < records->size(); ++i) {
        const TuningCarStorage::DetailsData& record = (*records)[i];
        DetailView* part = PartForRecord(record, i, "tuning order car");
        if (!part) continue;
        part->SetDetail(DetailData::CopyOf(&record.DetailBreak));
        part->IsSet = record.IsSet;
        // Sets the object directly, not through SetDetailActive, so restoring a tuning order's car
        // raises no part events here.
        part->GetGameObject().SetActive(record.IsSet);
        part->BaseMaterial();
        part->SetActiveDecor(false);
        if (record.TuningKey.empty() || !catalogue) continue;
        // The record only names the tuning part; its look and stats come from the catalogue.
        if (const TuningDetailData* tuning = catalogue->GetByKey(record.TuningKey)) {
            part->SetActiveDecor(true);
            part->SetTuningDetail(*tuning);
            part->SetCarStat(tuning->CarStats);
        }
    }
}

// First brings every part back to fitted, unbroken and undecorated, then lays the saved records
// over that. A part without a record therefore ends up shown and whole, whatever its state before
// the call. Without any records it stops after the reset, and the owner's breakdowns are not
// updated.
void CarSelector::LoadDetails_OwnedCar(std::string_view id) {
    engine::LogInfo("CarSelector - LoadDetails_OwnedCar");
    for (DetailView* part : Details()) {
        SetDetailActive(part, true);
        part->GetDetailData().missing = false;
        part->GetDetailData().BreakType = EBreak::None;
        part->BaseMaterial();
        part->SetActiveDecor(false);
    }
    std::vector<TuningCarStorage::DetailsData> records = TuningCarStorage::LoadDetails_OwnedCar(id);
    if (records.empty()) return;
    const TuningDetailsConfig* catalogue = Config();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TuningCarStorage::DetailsData& record = records[i];
        DetailView* part = PartForRecord(record, i, "ownedCar");
        if (!part) continue;
        DetailData& data = part->GetDetailData();
        // `data` refers to the part's own record, so this assignment changes the part, and the
        // checks below read the restored values.
        data = DetailData::CopyOf(&record.DetailBreak);
        // A name the content no longer knows falls back to the template's mesh,
        // and the record takes the name actually shown.
        if (part->changedMesh) data.baseMesh = part->ShowMesh(record.DetailBreak.baseMesh);
        part->IsSet = record.IsSet;
        // Also rewrites `missing` from `IsSet`, whatever the saved record held: a part saved with
        // `IsSet` false comes back hidden and missing.
        SetDetailActive(part, part->IsSet);
        if (data.BreakType != EBreak::None) {
            part->SetDetail(data.BreakType);
        } else {
            part->BaseMaterial();
        }
        part->SetActiveDecor(false);
        // The key inside the part's record comes first, and the separate `TuningKey` is used only
        // when that one is empty.
        const std::string key = !data.TunningDetailKey.empty() ? data.TunningDetailKey : record.TuningKey;
        if (key.empty()) continue;
        const TuningDetailData* tuning = catalogue ? catalogue->GetByKey(key) : nullptr;
        if (!tuning) {
            engine::LogWarning("[CarSelector] TuningKey '{}' не найден в конфиге", key);
            continue;
        }
        part->SetActiveDecor(true);
        part->SetTuningDetail(*tuning);
        part->SetCarStat(tuning->CarStats);
    }
    // Has to follow the loop, because it reads the state the parts ended up with.
    UpdateOwnedCarBreakdownsFromVisual();
    engine::LogInfo("CarSelector - LoadDetails_OwnedCar - end");
}

void CarSelector::SaveDetails(std::string_view id) { TuningCarStorage::SaveDetails_OwnedCar(id, Details()); }

// Lists only parts that differ from a fitted, whole one, in the form ApplyBreakdowns takes. A
// hidden unbroken part gives None with missing true, and a visible one under repair gives Repair
// with missing false. Parts without an identifier are left out, since nothing could find them
// again.
std::vector<Detail> CarSelector::BreakdownsFromVisual() const {
    std::vector<Detail> breakdowns;
    for (DetailView* part : Details()) {
        const DetailData& data = part->GetDetailData();
        if (data.Detail.empty()) continue;
        const bool missing = !part->GetGameObject().ActiveSelf() || data.missing;
        if (missing || data.BreakType != EBreak::None) breakdowns.emplace_back(data.Detail, data.BreakType, missing);
    }
    return breakdowns;
}

// An owner found from the parent upwards wins over one on the car's own object; with neither,
// nothing is stored.
void CarSelector::UpdateOwnedCarBreakdownsFromVisual() {
    IOwnedCarBreakdowns* owned = nullptr;
    if (engine::Transform* parent = GetTransform().Parent()) {
        owned = parent->GetGameObject().GetComponentInParent<IOwnedCarBreakdowns>(true);
    }
    if (!owned) owned = GetGameObject().GetComponent<IOwnedCarBreakdowns>();
    if (!owned) return;
    owned->SetBreakdowns(BreakdownsFromVisual());
}

void CarSelector::ApplyStartTuning(std::span<const std::string> tuningKeys) {
    if (tuningKeys.empty()) return;
    const TuningDetailsConfig* catalogue = Config();
    if (!catalogue) return;
    // Collects and indexes here if Awake has not done so yet, since FindDetail finds nothing in an
    // empty index.
    if (!_collected) CollectDetails();
    if (_byId.empty()) BuildIndex();
    for (const std::string& key : tuningKeys) {
        if (key.empty()) continue;
        const TuningDetailData* tuning = catalogue->GetByKey(key);
        if (!tuning) {
            engine::LogWarning("[CarSelector] Tuning key '{}' not found in config", key);
            continue;
        }
        const std::string& target = tuning->DetailData.Detail;
        DetailView* part = FindDetail(target);
        if (!part) {
            engine::LogWarning("[CarSelector] No DetailView found for tuning '{}' (id='{}')", key, target);
            continue;
        }
        part->SetActiveDecor(true);
        part->SetTuningDetail(*tuning);
        part->SetCarStat(tuning->CarStats);
        // Kept in the part's record because LoadDetails_OwnedCar looks there first for the tuning
        // to put back.
        part->GetDetailData().TunningDetailKey = key;
    }
}

// Each part's value loses its fraction before it is added: two parts of 1.9 give 2, not 3. Parts
// that are switched off or have no stats add nothing. The hierarchy is searched on each call, so
// the sum does not depend on the collected list.
int CarSelector::SumStat(const std::function<float(const CarStats&)>& selector) const {
    int sum = 0;
    for (DetailView* part : GetGameObject().GetComponentsInChildren<DetailView>(true)) {
        if (!part->GetGameObject().ActiveSelf() || !part->carStats) continue;
        sum += static_cast<int>(std::trunc(selector(*part->carStats)));
    }
    return sum;
}

}  // namespace game
