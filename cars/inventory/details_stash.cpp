/*
 * Turns every stash operation into a round trip through the preference store: build the car's
 * keys, parse the JSON record, change it, write it back and save. Upserts and both replacements go
 * through Write, which stores record and sender together; decrements write the record alone. The
 * handover from tuning to repair has a fixed order: ReadTuningStash sums what the stash holds,
 * PlanMerge compares that with the strip, and FinishTakeover deletes the keys once the plan is
 * applied.
 */
#include "cars/inventory/details_stash.hpp"

#include <algorithm>

#include "cars/inventory/view_inventory.hpp"
#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json_utility.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/text.hpp"

namespace game {

namespace {

// Looks the store up on each call instead of caching it, as it belongs to the current world.
// Callers treat null as nothing to do.
engine::PrefStore* Prefs() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("[ViewInventory] no live world, the parts stash is out of reach");
        return nullptr;
    }
    return &world->Prefs();
}

// An absent key and a text that does not parse both come back as none, so callers cannot tell them
// apart.
std::optional<InventoryData> ReadKey(engine::PrefStore& prefs, const std::string& key) {
    if (!prefs.HasKey(key)) return std::nullopt;
    return engine::JsonUtility::FromJson<InventoryData>(prefs.GetString(key), key);
}

}  // namespace

std::string DetailsStash::StashKeyTyped(std::string_view carId) {
    return std::string(STASH_KEY) + "::" + std::string(carId);
}

std::string DetailsStash::SenderKeyTyped(std::string_view carId) {
    return std::string(STASH_SENDER) + "::" + std::string(carId);
}

std::optional<InventoryData> DetailsStash::Read(std::string_view carId) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return std::nullopt;
    return ReadKey(*prefs, StashKeyTyped(carId));
}

std::string DetailsStash::Sender(std::string_view carId) {
    engine::PrefStore* prefs = Prefs();
    return prefs ? prefs->GetString(SenderKeyTyped(carId), kNoSender) : std::string(kNoSender);
}

// Both values are set before the one Save, so a record is not saved under the previous writer's
// name.
void DetailsStash::Write(std::string_view carId, const InventoryData& data, std::string_view sender) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    prefs->SetString(StashKeyTyped(carId), engine::JsonUtility::ToJson(data));
    prefs->SetString(SenderKeyTyped(carId), sender);
    prefs->Save();
}

void DetailsStash::UpsertForCar(std::string_view carId, std::string_view key, int count, std::string_view obj,
                                std::string_view sender) {
    if (carId.empty() || key.empty() || count <= 0) return;
    // An absent or unreadable stash counts as empty, so the upsert replaces unreadable text with a
    // fresh record.
    InventoryData data = Read(carId).value_or(InventoryData{});
    const auto slot = std::find_if(data.slots.begin(), data.slots.end(), [&](const SlotData& s) { return s.key == key; });
    if (slot == data.slots.end()) {
        data.slots.push_back(SlotData{std::string(key), count, std::string(obj)});
    } else {
        slot->count += count;
        // The first non-empty obj stays: adding a "None" unit to a "Repair" slot raises the count
        // but keeps "Repair".
        if (slot->obj.empty() && !obj.empty()) slot->obj = std::string(obj);
    }
    Write(carId, data, sender);
}

void DetailsStash::DecrementForCar(std::string_view carId, std::string_view key, int count) {
    if (carId.empty() || key.empty() || count <= 0) return;
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    const std::string stashKey = StashKeyTyped(carId);
    // Unlike an upsert, a decrement leaves an unreadable record as it is, since there is nothing
    // to take from it.
    std::optional<InventoryData> data = ReadKey(*prefs, stashKey);
    if (!data) return;
    int left = count;
    // Erasing returns the next slot, so the iterator advances only when a slot stays. Taking 3 of
    // "a" from a:1, x:2, a:5 removes the first slot, leaves 2 to take, and ends with x:2, a:3.
    for (auto it = data->slots.begin(); it != data->slots.end() && left > 0;) {
        if (it->key != key) {
            ++it;
            continue;
        }
        // A slot holding 0 or less gives nothing (and must not give back), it only goes.
        const int take = std::clamp(it->count, 0, left);
        left -= take;
        it->count -= take;
        if (it->count <= 0) {
            it = data->slots.erase(it);
        } else {
            ++it;
        }
    }
    prefs->SetString(stashKey, engine::JsonUtility::ToJson(*data));
    prefs->Save();
}

bool DetailsStash::ReplaceFromRepairStrip(const ViewInventory& strip, std::string_view carId,
                                          const std::vector<SlotData>& slots) {
    // A grid flagged as both warehouse and repair strip is refused too.
    if (strip.isWarehouse || !strip.isRepairStrip) {
        engine::LogError("[ViewInventory] '{}' is not the repair strip; it may not replace the parts stash of '{}'",
                         strip.GetGameObject().Name(), carId);
        return false;
    }
    Write(carId, InventoryData{slots}, SENDER_REPAIR);
    return true;
}

void DetailsStash::ReplaceFromTuning(std::string_view carId, const std::vector<SlotData>& slots) {
    Write(carId, InventoryData{slots}, SENDER_TUNING);
}

std::optional<DetailsStash::Takeover> DetailsStash::ReadTuningStash(
    std::string_view carId, const std::function<bool(std::string_view)>& isTuningKey) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return std::nullopt;
    Takeover stash{StashKeyTyped(carId), SenderKeyTyped(carId), {}};
    std::string sender = prefs->GetString(stash.senderKey, kNoSender);
    engine::LogInfo("[Merge T→R] sender={} carId={} json={}", sender, carId, prefs->GetString(stash.stashKey));
    // The older shared pair is considered only when the car has no record of its own. Record key
    // and sender key switch together, so a shared record is judged by the shared sender and
    // FinishTakeover later deletes the matching pair.
    if (!prefs->HasKey(stash.stashKey)) {
        if (!prefs->HasKey(STASH_KEY)) return std::nullopt;
        stash.stashKey = std::string(STASH_KEY);
        stash.senderKey = std::string(STASH_SENDER);
        sender = prefs->GetString(STASH_SENDER, kNoSender);
    }
    if (!engine::EqualsIgnoreCase(sender, SENDER_TUNING)) return std::nullopt;
    std::optional<InventoryData> data = ReadKey(*prefs, stash.stashKey);
    if (!data) return std::nullopt;
    for (const SlotData& slot : data->slots) {
        if (slot.key.empty() || slot.count <= 0) continue;
        // A linear search in a vector keeps the order of first appearance, which a map would lose;
        // PlanMerge passes that order on to its additions.
        const auto it = std::find_if(stash.wanted.begin(), stash.wanted.end(),
                                     [&](const auto& entry) { return entry.first == slot.key; });
        if (it == stash.wanted.end()) {
            stash.wanted.emplace_back(slot.key, slot.count);
        } else {
            it->second += slot.count;
        }
    }
    for (const SlotData& slot : data->slots) {
        if (slot.key.empty()) continue;
        const bool tuning = isTuningKey && isTuningKey(slot.key);
        engine::LogInfo("[MERGE CHECK] key={} → {}", slot.key, tuning ? "TUNING" : "BASE");
    }
    return stash;
}

// Each key lands in at most one list, and equal counts in neither. Held door 1, hood 2, wheel 4
// against wanted door 3, wheel 1 gives remove hood 2 and wheel 3, add door 2.
DetailsStash::MergePlan DetailsStash::PlanMerge(const Takeover& stash, const std::map<std::string, int>& held) {
    auto wantedOf = [&](const std::string& key) {
        const auto it = std::find_if(stash.wanted.begin(), stash.wanted.end(),
                                     [&](const auto& entry) { return entry.first == key; });
        return it == stash.wanted.end() ? 0 : it->second;
    };
    MergePlan plan;
    // A held key the stash lacks has a wanted count of 0, so all its units are taken out.
    for (const auto& [key, count] : held) {
        const int wanted = wantedOf(key);
        if (count > wanted) plan.remove.emplace_back(key, count - wanted);
    }
    for (const auto& [key, wanted] : stash.wanted) {
        const auto it = held.find(key);
        const int have = it == held.end() ? 0 : it->second;
        if (wanted > have) plan.add.emplace_back(key, wanted - have);
    }
    return plan;
}

// Call this after the plan is applied: the stash is gone afterwards, and until then
// ReadTuningStash keeps returning it.
void DetailsStash::FinishTakeover(const Takeover& stash) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    prefs->DeleteKey(stash.stashKey);
    prefs->DeleteKey(stash.senderKey);
    prefs->Save();
}

}  // namespace game
