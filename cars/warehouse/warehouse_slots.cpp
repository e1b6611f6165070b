/*
 * Turns the stored warehouse text into records and back, and changes the list kept in the
 * preference store. Append and RemoveOne each load the whole list, change it in memory and hand it
 * to Save, which formats and writes it. No list is held between calls, so the stored text is the
 * only state they share.
 */
#include "cars/warehouse/warehouse_slots.hpp"

#include "engine/base/log.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/text.hpp"

namespace game {

std::vector<WarehouseRecord> WarehouseSlots::Parse(std::string_view text) {
    std::vector<WarehouseRecord> records;
    for (const std::string& piece : engine::Split(text, REC_SEP, engine::SplitOptions::RemoveEmpty)) {
        engine::LogInfo("LoadAll rec");
        // Empty fields are kept here, unlike empty pieces above: ";p1;None" gives three fields
        // with an empty car key, and the part id stays at index 1.
        const std::vector<std::string> fields = engine::Split(piece, SLOT_SEP);
        if (fields.size() < 2) continue;
        if (fields[1].empty()) {
            // Nothing could show or fit a part without an id; it would only be an empty cell.
            engine::LogWarning("[Ware] a record without a part id is skipped: '{}'", piece);
            continue;
        }
        WarehouseRecord record;
        record.carId = fields[0];
        // A piece of two fields, such as "c1;p1", passes an empty breakdown text; fields after the
        // third are ignored.
        record.part.FromString(fields.size() > 2 ? std::string_view(fields[2]) : std::string_view{}, fields[1]);
        records.push_back(std::move(record));
    }
    return records;
}

std::string WarehouseSlots::FormatOne(const WarehouseRecord& record) {
    return record.carId + SLOT_SEP + record.part.Detail + SLOT_SEP + record.part.ToStrings();
}

std::string WarehouseSlots::Format(const std::vector<WarehouseRecord>& records) {
    std::string text;
    for (const WarehouseRecord& record : records) {
        // FormatOne yields at least its two separators, so the text is empty only before the first
        // record.
        if (!text.empty()) text += REC_SEP;
        text += FormatOne(record);
    }
    return text;
}

std::vector<WarehouseRecord> WarehouseSlots::Load(engine::PrefStore& prefs) {
    if (!prefs.HasKey(PREF_KEY)) return {};
    engine::LogInfo("[Ware] '{}' is stored", PREF_KEY);
    const std::string text = prefs.GetString(PREF_KEY);
    if (text.empty()) return {};
    engine::LogInfo("[Ware] '{}' is not empty", PREF_KEY);
    return Parse(text);
}

void WarehouseSlots::Save(engine::PrefStore& prefs, const std::vector<WarehouseRecord>& records) {
    const std::string value = Format(records);
    prefs.SetString(PREF_KEY, value);
    prefs.Save();
    engine::LogInfo("[Ware] SaveAll: key = '{}', value = '{}'", PREF_KEY, value);
}

void WarehouseSlots::Append(engine::PrefStore& prefs, const std::vector<WarehouseRecord>& records) {
    if (records.empty()) return;
    std::vector<WarehouseRecord> stored = Load(prefs);
    stored.insert(stored.end(), records.begin(), records.end());
    Save(prefs, stored);
}

bool WarehouseSlots::RemoveOne(engine::PrefStore& prefs, const WarehouseRecord& record) {
    std::vector<WarehouseRecord> stored = Load(prefs);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (!it->SameAs(record)) continue;
        // Erasing invalidates the iterator, so the loop must end here; of two equal records, one
        // stays.
        stored.erase(it);
        Save(prefs, stored);
        return true;
    }
    return false;
}

}  // namespace game
