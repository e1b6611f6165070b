/*
 * Waits one frame after the scene starts, asks SaveLoad for the start-up load, and hands each
 * returned pair either to the class that owns the key or to the preference store. The result comes
 * back through the static OnDataLoaded, which uses no component state and finds the store through
 * the current world. OnSavesLoaded is raised last, so its listeners run after all routing; with no
 * live world nothing is routed and it is not raised.
 */
#include "frame/persistence/start_save_loader.hpp"

#include <optional>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/number_format.hpp"
#include "frame/persistence/save_load.hpp"
#include "frame/persistence/session_storage.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/store/iap_consumer.hpp"

namespace game {
namespace {

// Re-types a stored text only when nothing is lost: the number must print back
// as the very same text.
void WriteBackText(engine::PrefStore& prefs, const std::string& key, const std::string& text) {
    // Int is tried before float, so "12" becomes an int and "1.5" a float. A text such as "007"
    // fails both comparisons and falls through to the string branch.
    if (const std::optional<int> i = engine::ParseInt(text); i && std::to_string(*i) == text) {
        prefs.SetInt(key, *i);
        return;
    }
    if (const std::optional<float> f = engine::ParseFloat(text); f && SaveLoad::FloatToText(*f) == text) {
        prefs.SetFloat(key, *f);
        return;
    }
    // The write is skipped when the store already holds this very string.
    if (prefs.TypeOf(key) != engine::PrefType::String || prefs.GetString(key) != text) prefs.SetString(key, text);
}

}  // namespace

engine::Event<>& StartSaveLoader::OnSavesLoaded() {
    static engine::StaticEvent<> event;
    return event;
}

void StartSaveLoader::Start() { StartCoroutine(LoadNextFrame()); }

engine::Routine StartSaveLoader::LoadNextFrame() {
    co_await engine::NextFrame();
    SaveLoad::LoadFromServer(&StartSaveLoader::OnDataLoaded);
}

void StartSaveLoader::OnDataLoaded(const std::vector<std::string>& keys, const std::vector<std::string>& datas) {
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::LogError("StartSaveLoader: no live world to route the loaded saves into");
        return;
    }
    engine::PrefStore& prefs = world->Prefs();
    // The lists are paired by index and the longer one's tail is ignored: two keys with one value
    // route one pair.
    const size_t count = std::min(keys.size(), datas.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string& key = keys[i];
        if (key.empty()) continue;
        const std::string& value = datas[i];
        if (key == IAPConsumer::kSaveKey) {
            IAPConsumer::SetNewAdsIAPs_FromSaveLoad(value);
        } else if (key == CurrencyCollectionSO::SaveKey) {
            // Without a collection the currency text is skipped, and the loop still goes on to the
            // remaining keys.
            if (CurrencyCollectionSO* collection = CurrencyCollectionSO::Collection())
                collection->LoadSaveFromString(value);
        } else if (key == SessionStorage::SaveKey) {
            SessionStorage::LoadDataFromString(value);
        } else {
            const engine::PrefType type = prefs.TypeOf(key);
            // Numbers keep their value and type; an absent key is not created,
            // since several settings are stored as the mere presence of a key.
            if (type == engine::PrefType::Int || type == engine::PrefType::Float) continue;
            if (type == engine::PrefType::None && value.empty()) continue;
            WriteBackText(prefs, key, value);
        }
    }
    OnSavesLoaded().Raise();
}

}  // namespace game
