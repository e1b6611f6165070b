/*
 * Builds the run's currencies from the configuration asset and turns their balances into one save
 * text and back. The constructor gives each accepted currency its preference balance;
 * LoadSaveFromString then overlays the saved text, and SaveString writes a new one when a currency
 * saves. _saveStr holds the text last loaded or saved, and _initialLoadComplete lifts the early
 * hold on writing.
 */
#include "monetization/currencies/currency_collection_so.hpp"

#include <map>

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/util/number_format.hpp"
#include "engine/util/text.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"

namespace game {
namespace {

struct CurrencyState final : ServiceState {
    std::unique_ptr<CurrencyCollectionSO> collection;
};

}  // namespace

// The collection lives in the run's service state, so a new run builds its own. A failed load
// leaves the state empty, which is what makes the next call try again.
CurrencyCollectionSO* CurrencyCollectionSO::Collection() {
    FrameRunState* services = FrameRunState::Current();
    if (!services) return nullptr;
    CurrencyState& state = services->Get<CurrencyState>();
    if (!state.collection) {
        engine::World& world = services->GetWorld();
        std::shared_ptr<const CurrencyCollectionAsset> asset =
            world.GetContent().Load<CurrencyCollectionAsset>(ResourcsesFileName);
        if (!asset) {
            engine::LogError("Failed to load CollectionSO from Resources/CURRENCIES");
            return nullptr;
        }
        state.collection = std::make_unique<CurrencyCollectionSO>(world, *asset);
    }
    return state.collection.get();
}

CurrencyCollectionSO::CurrencyCollectionSO(engine::World& world, const CurrencyCollectionAsset& asset)
    : _world(world) {
    for (const CurrencyAsset& entry : asset.Currencies) {
        // The save text has no escaping, so a name holding a separator could not be read back.
        if (entry.name.empty() || entry.name.find_first_of("/=") != std::string::npos) {
            engine::LogError("CURRENCIES: currency name '{}' is empty or holds '/' or '='; skipped", entry.name);
            continue;
        }
        if (Find(entry.name)) {
            engine::LogError("CURRENCIES: currency '{}' is listed twice; the first one stays", entry.name);
            continue;
        }
        // The currency keeps a reference to this half-built collection; that works because
        // LoadQuietly needs just _world, which is already set.
        auto currency = std::make_unique<CurrencySO>(entry.name, entry.Sprite, *this);
        // Its own preference is the baseline, so a refused save entry does not reset it to 0.
        currency->LoadQuietly();
        _currencies.push_back(std::move(currency));
    }
}

CurrencySO* CurrencyCollectionSO::Find(std::string_view name) const {
    for (const auto& currency : _currencies)
        if (currency->Name() == name) return currency.get();
    return nullptr;
}

void CurrencyCollectionSO::LoadSaveFromString(std::string_view laodedSaveStr) {
    _saveStr = std::string(laodedSaveStr);
    _initialLoadComplete = true;
    // Collecting first means a repeated name sets its balance once, with the last value:
    // "Gold=7/Gold=8" gives 8 and one event.
    std::map<std::string, int, std::less<>> values;
    for (const std::string& piece : engine::Split(laodedSaveStr, '/')) {
        if (engine::CodepointCount(piece) <= 1) continue;
        std::vector<std::string> parts = engine::Split(piece, '=');
        if (parts.size() < 2) continue;
        // Text after a second "=" is ignored, so "Gold=12=99" reads as 12; a value that fails to
        // parse adds no entry.
        if (std::optional<int> value = engine::ParseInt(parts[1])) values[parts[0]] = *value;
    }
    for (const auto& currency : _currencies) {
        if (auto it = values.find(currency->Name()); it != values.end()) currency->SetNewBalance(it->second);
    }
}

std::string CurrencyCollectionSO::BuildSaveString() const {
    std::string text;
    for (const auto& currency : _currencies) {
        if (!text.empty()) text += '/';
        text += currency->Name();
        text += '=';
        text += std::to_string(currency->Quantity());
    }
    return text;
}

void CurrencyCollectionSO::SaveString() {
    // Before the saved text arrives, an early write could replace it with start-up balances; from
    // 30 seconds on, saving goes ahead without it.
    if (!_initialLoadComplete && _world.Time().time < kSaveHoldSeconds) return;
    std::string text = BuildSaveString();
    if (text == _saveStr) return;
    _saveStr = text;
    SaveLoad::SetString(SaveKey, text);
}

}  // namespace game
