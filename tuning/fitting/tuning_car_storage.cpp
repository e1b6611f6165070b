/*
 * Turns a car's part views into JSON records in the preference store and reads them back. Owned
 * cars use a key built from their id; the tuning order's car uses the key given to SetCarSaveKey.
 * That key is held twice: SaveDetails writes under the static copy, while LoadDetails and
 * ClearCarTuningData follow the stored pointer entry. SetCarSaveKey must therefore run before
 * SaveDetails, but loading and clearing need only the store.
 */
#include "tuning/fitting/tuning_car_storage.hpp"

#include "cars/parts/detail_view.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/persistence/prefs_sync.hpp"

namespace game {

namespace {

engine::ResettableStatic<std::string> gCarSaveKey;

engine::PrefStore* Prefs() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("TuningCarStorage: no live world, the preference store is out of reach");
        return nullptr;
    }
    return &world->Prefs();
}

// Joins without a separator: "car-1" gives "tuning_car_detailscar-1". An empty id would give the
// pointer's own key, so the owned-car methods refuse it first.
std::string OwnedKey(std::string_view carId) { return std::string(TuningCarStorage::kKey) + std::string(carId); }

// nullopt keeps unreadable text apart from a valid empty list; LoadDetails passes that difference
// on, LoadDetails_OwnedCar drops it.
std::optional<std::vector<TuningCarStorage::DetailsData>> Parse(const std::string& text, std::string_view key) {
    auto list = engine::JsonUtility::FromJson<TuningCarStorage::SerializableDetailsList>(text, key);
    if (!list) return std::nullopt;
    return std::move(list->details);
}

}  // namespace

const std::string& TuningCarStorage::CarSaveKey() { return *gCarSaveKey; }

void TuningCarStorage::SetCarSaveKey(std::string_view key) {
    *gCarSaveKey = std::string(key);
    // Without a live world the static key is still set, but no pointer is written.
    if (engine::PrefStore* prefs = Prefs()) prefs->SetString(kKey, key);
}

std::vector<TuningCarStorage::DetailsData> TuningCarStorage::MakeRecords(std::span<DetailView* const> details) {
    std::vector<DetailsData> records;
    records.reserve(details.size());
    for (DetailView* view : details) {
        // Skipping shifts later records: views a, null, c give c at index 1. Match records to
        // parts by DetailBreak.Detail, not by position.
        if (!view) continue;
        const DetailData& data = view->GetDetailData();
        records.push_back(DetailsData{data, view->IsSet, data.TunningDetailKey, data.DetailType});
    }
    return records;
}

void TuningCarStorage::SaveDetails(std::span<DetailView* const> details) {
    const std::string json = engine::JsonUtility::ToJson(SerializableDetailsList{MakeRecords(details)});
    engine::LogInfo("Saves Detail = {}", json);
    if (CarSaveKey().empty()) {
        engine::LogWarning("TuningCarStorage: no tuning run has set its save key yet; the fitting is not stored");
        return;
    }
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    prefs->SetString(CarSaveKey(), json);
    prefs->Save();
}

void TuningCarStorage::SaveDetails_OwnedCar(std::string_view carId, std::span<DetailView* const> details) {
    if (carId.empty()) {
        engine::LogError("SaveDetails_OwnedCar: carId is null or empty");
        return;
    }
    const std::string key = OwnedKey(carId);
    const std::string json = engine::JsonUtility::ToJson(SerializableDetailsList{MakeRecords(details)});
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    prefs->SetString(key, json);
    // Only the owned-car path enters its key in the PrefsSync list; the order car's key is not
    // added.
    PrefsSync::AddKey(key);
    prefs->Save();
    engine::LogInfo("SaveDetails_OwnedCar key={}, json={}", key, json);
}

std::optional<std::vector<TuningCarStorage::DetailsData>> TuningCarStorage::LoadDetails() {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return std::nullopt;
    const std::string key = prefs->GetString(kKey, "");
    engine::LogError("SaveKey: {}", key);
    // The pointer is written before the first save, so it can name a key that does not exist yet.
    if (key.empty() || !prefs->HasKey(key)) return std::nullopt;
    return Parse(prefs->GetString(key, ""), key);
}

std::vector<TuningCarStorage::DetailsData> TuningCarStorage::LoadDetails_OwnedCar(std::string_view id) {
    if (id.empty()) {
        engine::LogError("LoadDetails_OwnedCar: id is null or empty");
        return {};
    }
    const std::string key = OwnedKey(id);
    engine::LogInfo("LoadDetails_OwnedCar key: {}", key);
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return {};
    const std::string text = prefs->GetString(key, "");
    if (text.empty()) return {};
    // A damaged entry must not stop a car from loading: it reads as no fitting.
    return Parse(text, key).value_or(std::vector<DetailsData>{});
}

void TuningCarStorage::ClearCarTuningData() {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    // Must be read before the pointer is deleted below, or the name of the fitting's key would be
    // lost.
    const std::string key = prefs->GetString(kKey, "");
    // The pointer names another key; never let it name (and delete) itself.
    if (!key.empty() && key != kKey) {
        prefs->DeleteKey(key);
        engine::LogInfo("Данные тюнинга для ключа '{}' удалены.", key);
    }
    prefs->DeleteKey(kKey);
    engine::LogInfo("Ключ-указатель 'tuning_car_details' удален.");
    prefs->Save();
}

}  // namespace game
