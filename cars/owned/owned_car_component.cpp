#include "cars/owned/owned_car_component.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "cars/parts/detail_view.hpp"
#include "cars/root/car_selector.hpp"
#include "driving/vehicle/torqa_damage.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/util/text.hpp"
#include "frame/persistence/unique_id.hpp"
#include "tuning/fitting/tuning_car_storage.hpp"

namespace game {

void OwnedCarComponent::EnterRepairStation() {
    // Without this pose a car saved on the station would come back at the
    // origin with zero scale.
    const engine::Transform& t = GetTransform();
    saveSpawnPosition = t.LocalPosition();
    saveSpawnRotation = t.LocalRotation();
    saveSpawnScale = t.LocalScale();
    onRepairStation = true;
}

CarSelector* OwnedCarComponent::Selector() const {
    if (auto* selector = GetGameObject().GetComponent<CarSelector>()) return selector;
    return GetGameObject().GetComponentInChildren<CarSelector>(true);
}

void OwnedCarComponent::Start() {
    if (auto* uid = GetGameObject().GetComponent<UniqueID>()) UniqueId = uid->ID();
    if (!DontDestroyEngine) {
        // Only the layer's objects go dark: the engine parts stay fitted.
        if (CarSelector* selector = Selector()) selector->EndLayerSetActive(false);
    }
    if (!DontLoadOnStart) LoadDetails();
}

void OwnedCarComponent::OnDestroy() {
    CarSelector* selector = Selector();
    if (!selector) return;
    if (UniqueId.empty()) {
        // Stored under no id, the fitting would be another id-less car's too.
        engine::LogWarning("[OwnedCarComponent] '{}' has no id: its fitting is not saved", GetGameObject().Name());
        return;
    }
    // A car model that never collected its parts has nothing to tell: an empty
    // record would wipe the stored fitting.
    if (selector->Details().empty()) return;
    selector->SaveDetails(UniqueId);
}

void OwnedCarComponent::LoadDetails() {
    if (CarSelector* selector = Selector()) selector->LoadDetails_OwnedCar(UniqueId);
    ReconcileBreakdownsWithSavedTuning();
    ICarVisual* visual = GetGameObject().GetComponent<ICarVisual>();
    if (!visual) visual = GetGameObject().GetComponentInChildren<ICarVisual>(true);
    if (visual) visual->ApplyBreakdowns(Breakdowns);
    engine::LogInfo("LoadDetails Car Id = {}", UniqueId);
}

void OwnedCarComponent::ReconcileBreakdownsWithSavedTuning() {
    if (UniqueId.empty()) return;
    const std::vector<TuningCarStorage::DetailsData> records = TuningCarStorage::LoadDetails_OwnedCar(UniqueId);
    if (records.empty()) return;
    std::vector<std::string> tunedSlots;
    std::unordered_set<std::string> tuned;
    for (const TuningCarStorage::DetailsData& record : records) {
        const std::string& slot = record.DetailBreak.Detail;
        if (!record.IsSet || record.TuningKey.empty() || slot.empty()) continue;
        if (tuned.insert(slot).second) tunedSlots.push_back(slot);
    }
    if (tunedSlots.empty()) return;
    const auto before = Breakdowns.size();
    std::erase_if(Breakdowns, [&](const Detail& d) { return tuned.contains(d.PlaceDetail); });
    engine::LogInfo("[Reconcile] Removed {} breakdown(s). Tuned slots: {}", before - Breakdowns.size(),
                    engine::Join(", ", tunedSlots));
}

std::int32_t OwnedCarComponent::CalculateCurrentPrice() {
    int broken = 0;
    int tuned = 0;
    for (const DetailView* part : GetGameObject().GetComponentsInChildren<DetailView>(true)) {
        const DetailData& record = part->GetDetailData();
        if (record.IsBreak() || record.missing) {
            ++broken;
            engine::LogInfo("Break dv.DetailData = {}", record.Detail);
        }
        // A broken tuning part still counts as tuned.
        if (!record.TunningDetailKey.empty()) ++tuned;
    }
    // Two broken parts are priced in: only a car with fewer is worth more than the base.
    finalPrice = basePrice + (2 - broken) * penaltyPerBroken + tuned * bonusPerTuning;
    engine::LogInfo("CalculateCurrentPrice finalPrice - {}", finalPrice);
    engine::LogInfo("CalculateCurrentPrice - {}", broken);
    return std::max(finalPrice, 0);
}

std::int32_t OwnedCarComponent::SumStat(const std::function<float(const CarStats&)>& selector) const {
    std::int32_t sum = 0;
    for (const DetailView* part : GetGameObject().GetComponentsInChildren<DetailView>(true)) {
        if (!part->GetGameObject().ActiveSelf() || !part->carStats) continue;
        sum += static_cast<std::int32_t>(std::trunc(selector(*part->carStats)));
    }
    return sum;
}

void OwnedCarComponent::RepairDetail() {
    if (auto* damage = GetGameObject().GetComponentInChildren<Torqa_Damage>(true)) damage->repairNow = true;
}

}  // namespace game
