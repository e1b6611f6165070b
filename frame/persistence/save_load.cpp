/*
 * Writes typed values to the current world's preference store and reads a configured list of keys
 * back as text. The setters skip unchanged values and pass the rest to QueSave, whose first new
 * entry schedules ProceedSave to empty the batch. A load runs from LoadFromServer through
 * LoadFromLocal to OnStorageGetCompleted, which sets inited and calls the callback. Queue, flags
 * and key list belong to the current run; without one the steps do nothing and the accessors
 * answer from kNoRun.
 */
#include "frame/persistence/save_load.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "frame/bases/delay_call.hpp"
#include "frame/bases/frame_run_state.hpp"

namespace game {
namespace {

struct SaveLoadState {
    bool inited = false;
    std::vector<SaveLoad::SaveData> saveQue;
    std::vector<SaveLoad::SaveData> lastSaveQue;
    bool saveIsScheduled = false;
    int lastSaveCall = 1;
    std::shared_ptr<const SaveKeysSO> keysSO;
    bool keysLoaded = false;
    SaveLoad::LoadCallback onLoaded;
    int retries = 0;
};
// Every service here needs the current world's store, so no world means nothing to do.
SaveLoadState* Run() { return RunState<SaveLoadState>(); }
const SaveLoadState kNoRun;

engine::PrefStore* Prefs() {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("SaveLoad: no live world, the preference store is out of reach");
        return nullptr;
    }
    return &world->Prefs();
}

double UnscaledNow() {
    engine::World* world = engine::World::Current();
    return world ? world->Time().unscaledTime : 0.0;
}

}  // namespace

std::string SaveLoad::FloatToText(float value) {
    // Handled before to_chars, which would write its own spellings for these values.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same float, so
    // 0.5f gives "0.5". It ignores the locale and adds no terminator, hence the string built from
    // two pointers.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

void SaveLoad::SetInt(std::string_view key, int value) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    // An absent key already reads as 0, so setting 0 on it is skipped and does not create the key.
    const engine::PrefType type = prefs->TypeOf(key);
    // Compared by type too, so a text or float under the key is replaced by the integer.
    if ((type == engine::PrefType::Int && prefs->GetInt(key) == value) ||
        (type == engine::PrefType::None && value == 0))
        return;
    prefs->SetInt(key, value);
    QueSave({std::string(key), std::to_string(value)});
}

void SaveLoad::SetFloat(std::string_view key, float value) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    const engine::PrefType type = prefs->TypeOf(key);
    if ((type == engine::PrefType::Float && prefs->GetFloat(key) == value) ||
        (type == engine::PrefType::None && value == 0.f))
        return;
    // The queued text keeps three decimals, cut toward zero.
    const double truncated = std::trunc(static_cast<double>(value) * 1000.0) / 1000.0;
    // For 1.23456 the queue gets "1.234", and for -1.23456 "-1.234", while the store below
    // receives the full value.
    QueSave({std::string(key), FloatToText(static_cast<float>(truncated))});
    prefs->SetFloat(key, value);
}

void SaveLoad::SetString(std::string_view key, std::string_view value) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs) return;
    // An empty text is never treated as unchanged: it is queued and written even when the key
    // already holds one.
    if (!value.empty() && prefs->TypeOf(key) == engine::PrefType::String && prefs->GetString(key) == value) return;
    QueSave({std::string(key), std::string(value)});
    prefs->SetString(key, value);
}

int SaveLoad::GetInt(std::string_view key, int def) {
    engine::PrefStore* prefs = Prefs();
    return prefs ? prefs->GetInt(key, def) : def;
}

float SaveLoad::GetFloat(std::string_view key, float def) {
    engine::PrefStore* prefs = Prefs();
    return prefs ? prefs->GetFloat(key, def) : def;
}

std::string SaveLoad::GetString(std::string_view key, std::string_view def) {
    engine::PrefStore* prefs = Prefs();
    return prefs ? prefs->GetString(key, def) : std::string(def);
}

void SaveLoad::DeleteAllSaves() {
    engine::LogInfo("DELETING ALL SAVES");
    if (engine::PrefStore* prefs = Prefs()) prefs->DeleteAll();
}

void SaveLoad::OnStorageDeleteCompleted(bool success) {
    engine::LogInfo("OnStorageDeleteCompleted, success: {}", success ? "True" : "False");
}

void SaveLoad::QueSave(SaveData saveData) {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    // Keeps at most one entry per key, so "coins" set to 5 and then 7 leaves a single entry with
    // "7" in its old place.
    for (SaveData& entry : s.saveQue) {
        if (entry.Key == saveData.Key) {
            // A flush is already scheduled for this entry; later writes never push it back.
            entry.Value = std::move(saveData.Value);
            return;
        }
    }
    s.saveQue.push_back(std::move(saveData));
    // When more than SAVE_DELAY has passed since the last flush, the new one is due without delay.
    // Otherwise it waits the full SAVE_DELAY, not just the remainder.
    ScheduleSave(UnscaledNow() > s.lastSaveCall + SAVE_DELAY ? 0.f : SAVE_DELAY);
}

void SaveLoad::ScheduleSave(float delay) {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    // One delayed call serves all entries queued before it fires; a second request is dropped,
    // even with a shorter delay.
    if (s.saveIsScheduled) return;
    s.saveIsScheduled = true;
    DelayCall::StartDelayCall(delay, &SaveLoad::ProceedSave);
}

void SaveLoad::ProceedSave() {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    // Cleared so that the next new entry can schedule a flush again.
    s.saveIsScheduled = false;
    s.lastSaveQue = std::move(s.saveQue);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before reuse.
    s.saveQue.clear();
    // Cut to whole seconds, so a flush at 12.9 is noted as 12 and the waiting period can end up to
    // a second early.
    s.lastSaveCall = static_cast<int>(UnscaledNow());
    // Here the batch would go to a remote copy of the store; there is none, and
    // the preference store already holds every value.
    s.lastSaveQue.clear();
}

void SaveLoad::LoadFromServer(LoadCallback callback) {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    // After a completed load the new callback is neither stored nor called.
    if (s.inited) return;
    s.onLoaded = std::move(callback);
    LoadFromLocal();
}

std::string SaveLoad::ReadAsText(std::string_view key) {
    engine::PrefStore* prefs = Prefs();
    if (!prefs || key.empty()) return "";
    switch (prefs->TypeOf(key)) {
        case engine::PrefType::Int: return std::to_string(prefs->GetInt(key));
        case engine::PrefType::Float: return FloatToText(prefs->GetFloat(key));
        case engine::PrefType::String: return prefs->GetString(key);
        case engine::PrefType::None: break;
    }
    // An absent key gives the empty text, the same as an empty key name or no store at all.
    return "";
}

void SaveLoad::LoadFromLocal() {
    std::vector<std::string> values;
    if (std::shared_ptr<const SaveKeysSO> keys = KeysSO()) {
        // One text is added per key, missing ones included, so the value at an index belongs to
        // the key at that index.
        values.reserve(keys->Keys.size());
        // A number is read as its text, so a listed "coins" never comes back as "".
        for (const std::string& key : keys->Keys) values.push_back(ReadAsText(key));
    }
    // Without a key list this still counts as a success, with no values.
    OnStorageGetCompleted(true, std::move(values));
}

void SaveLoad::OnStorageGetCompleted(bool success, std::vector<std::string> datas) {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    if (!success) {
        DelayCall::StartDelayCall(1.5f, &SaveLoad::RepeatRequest);
        return;
    }
    s.inited = true;
    // The load is marked as done even when nobody waits for it.
    if (!s.onLoaded) return;
    std::shared_ptr<const SaveKeysSO> keys = KeysSO();
    static const std::vector<std::string> kNoKeys;
    // Copied first: the callback may start another load request.
    LoadCallback callback = s.onLoaded;
    callback(keys ? keys->Keys : kNoKeys, datas);
}

void SaveLoad::RepeatRequest() {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    // Allows two repeats: retries goes from 0 to 1 and then to 2, and a third call stops here. The
    // count is not reset by a success.
    if (s.retries > 1) return;
    ++s.retries;
    LoadFromLocal();
}

std::shared_ptr<const SaveKeysSO> SaveLoad::KeysSO() {
    SaveLoadState* run = Run();
    if (!run) return nullptr;
    SaveLoadState& s = *run;
    if (!s.keysLoaded) {
        engine::World* world = engine::World::Current();
        // Records the attempt, not its result, so an asset that was not found is not looked up
        // again in this run.
        s.keysLoaded = true;
        s.keysSO = world->GetContent().Load<SaveKeysSO>(kKeysAssetName);
    }
    return s.keysSO;
}

void SaveLoad::SetKeysSO(std::shared_ptr<const SaveKeysSO> keys) {
    SaveLoadState* run = Run();
    if (!run) return;
    SaveLoadState& s = *run;
    s.keysSO = std::move(keys);
    // Keeps KeysSO from loading the asset over the given list, even if that list is null.
    s.keysLoaded = true;
}

namespace {
// Lets the accessors return references without a run, since kNoRun lives as long as the program.
// Its lastSaveCall is 1, like that of a new run.
const SaveLoadState& Peek() {
    const SaveLoadState* run = Run();
    return run ? *run : kNoRun;
}
}  // namespace

bool SaveLoad::Inited() { return Peek().inited; }
const std::vector<SaveLoad::SaveData>& SaveLoad::SaveQue() { return Peek().saveQue; }
const std::vector<SaveLoad::SaveData>& SaveLoad::LastSaveQue() { return Peek().lastSaveQue; }
bool SaveLoad::SaveIsScheduled() { return Peek().saveIsScheduled; }
int SaveLoad::LastSaveCall() { return Peek().lastSaveCall; }
int SaveLoad::Retries() { return Peek().retries; }

}  // namespace game
