/*
 * Keeps the list of taken-off parts as one text value in the current world's preference store. No
 * list is held in memory: adding or removing a part loads and parses the text, edits the records,
 * then formats and flushes them. Without a live world, reads give an empty list and writes do
 * nothing.
 */
#include "tuning/warehouse/ware_inventory_saves.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/text.hpp"

namespace game {

namespace {

// Looked up afresh on each call, so no pointer to a past world's store is kept. Callers must
// handle null.
engine::PrefStore* Prefs() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("[TuningWarehouseSaver] no live world, the preference store is out of reach");
        return nullptr;
    }
    return &world->Prefs();
}

}  // namespace

bool WareInventorySaves::SameCar(std::string_view a, std::string_view b) {
    return engine::EqualsIgnoreCase(engine::Trim(a), engine::Trim(b));
}

// Empty pieces are dropped between records but empty fields are kept, so ";x" still splits in two
// and is rejected for its blank car id rather than shifting "x" into its place.
std::vector<WareInventorySaves::Rec> WareInventorySaves::Parse(std::string_view text) {
    std::vector<Rec> records;
    for (const std::string& piece : engine::Split(text, RECORD_SEP, engine::SplitOptions::RemoveEmpty)) {
        const std::vector<std::string> fields = engine::Split(piece, FIELD_SEP);
        if (fields.size() < 2) continue;
        Rec rec{engine::Trim(fields[0]), engine::Trim(fields[1])};
        if (rec.CarId.empty() || rec.Key.empty()) continue;
        records.push_back(std::move(rec));
    }
    return records;
}

std::string WareInventorySaves::Format(const std::vector<Rec>& records) {
    std::string text;
    for (const Rec& rec : records) {
        // The separator goes before each record but the first, so two records give
        // "BMW;Hood|Tahoe;Door" with no trailing bar.
        if (!text.empty()) text += RECORD_SEP;
        text += rec.ToText();
    }
    return text;
}

std::vector<WareInventorySaves::Rec> WareInventorySaves::LoadRecords() {
    engine::PrefStore* prefs = Prefs();
    if (!prefs || !prefs->HasKey(PREF_KEY)) return {};
    return Parse(prefs->GetString(PREF_KEY));
}

void WareInventorySaves::SaveRecords(const std::vector<Rec>& records) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    if (records.empty()) {
        prefs->DeleteKey(PREF_KEY);
    } else {
        prefs->SetString(PREF_KEY, Format(records));
    }
    prefs->Save();
}

void WareInventorySaves::AddWarehouseDetail(std::string_view carId, const DetailData* data) {
    if (carId.empty() || !data) return;
    std::vector<Rec> records = LoadRecords();
    // Appended without looking for an equal record, because two identical parts taken off need two
    // entries.
    records.push_back(Rec{engine::Trim(carId), engine::Trim(data->Detail)});
    SaveRecords(records);
    engine::LogInfo("[TuningWarehouseSaver] + {};{} + basemesh = {}", carId, data->Detail, data->baseMesh);
}

bool WareInventorySaves::RemoveWarehouseDetail(std::string_view carId, std::string_view partId) {
    if (carId.empty() || partId.empty()) return false;
    // Stored keys were trimmed by Parse, so only the argument needs it before the exact
    // comparison.
    const std::string part = engine::Trim(partId);
    std::vector<Rec> records = LoadRecords();
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const Rec& rec) { return SameCar(rec.CarId, carId) && rec.Key == part; });
    // Leaving before the save means a miss writes nothing.
    if (it == records.end()) return false;
    records.erase(it);
    SaveRecords(records);
    engine::LogInfo("[TuningWarehouseSaver] - {};{} basemesh - ", carId, partId);
    return true;
}

std::vector<std::string> WareInventorySaves::GetDetailsForCar(std::string_view carId) {
    std::vector<std::string> parts;
    if (engine::Trim(carId).empty()) return parts;
    for (const Rec& rec : LoadRecords()) {
        if (SameCar(rec.CarId, carId)) parts.push_back(rec.Key);
    }
    return parts;
}

// Deletes the key directly, without reading or parsing the stored text.
void WareInventorySaves::ClearAll() {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    prefs->DeleteKey(PREF_KEY);
    prefs->Save();
    engine::LogInfo("[TuningWarehouseSaver] cleared");
}

void WareInventorySaves::ClearAll(std::string_view carId) {
    // A blank id stops here, so it can't be mistaken for a request to clear everything.
    if (engine::Trim(carId).empty()) return;
    std::vector<Rec> records = LoadRecords();
    // The count of erased records is kept for the log line; if none remain, SaveRecords deletes
    // the key.
    const auto removed = std::erase_if(records, [&](const Rec& rec) { return SameCar(rec.CarId, carId); });
    SaveRecords(records);
    engine::LogInfo("[TuningWarehouseSaver] cleared {}x records for carId='{}'", removed, carId);
}

}  // namespace game
