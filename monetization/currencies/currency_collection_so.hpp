#pragma once
// Every soft currency (configuration asset "CURRENCIES") and their balances'
// save text "Currencies": name "=" balance, entries joined by "/".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "monetization/currencies/currency_so.hpp"

namespace engine {
class World;
}

namespace game {

struct CurrencyAsset {
    std::string name;
    std::string Sprite;
    static void Describe(engine::TypeBuilder<CurrencyAsset>& t) {
        t.Field("name", &CurrencyAsset::name);
        t.Field("Sprite", &CurrencyAsset::Sprite);
    }
};

/// content/resources/CURRENCIES.json
struct CurrencyCollectionAsset {
    std::vector<CurrencyAsset> Currencies;
    static void Describe(engine::TypeBuilder<CurrencyCollectionAsset>& t) {
        t.Field("Currencies", &CurrencyCollectionAsset::Currencies);
    }
};

class CurrencyCollectionSO {
public:
    static constexpr std::string_view ResourcsesFileName = "CURRENCIES";
    static constexpr std::string_view SaveKey = "Currencies";
    /// Saves made before the saved text arrived are held back this long (game seconds).
    static constexpr double kSaveHoldSeconds = 30.0;

    /// The collection of the current world, loaded on first use. Null when
    /// "CURRENCIES" is missing (logged; tried again on the next call).
    static CurrencyCollectionSO* Collection();

    /// Each currency starts from its "Currency" + name preference. Entries
    /// with an empty, repeated or separator-bearing name are refused (logged).
    CurrencyCollectionSO(engine::World& world, const CurrencyCollectionAsset& asset);
    CurrencyCollectionSO(const CurrencyCollectionSO&) = delete;
    CurrencyCollectionSO& operator=(const CurrencyCollectionSO&) = delete;

    /// In save order.
    const std::vector<std::unique_ptr<CurrencySO>>& Currencies() const { return _currencies; }
    CurrencySO* Find(std::string_view name) const;
    bool InitialLoadComplete() const { return _initialLoadComplete; }
    /// The text last loaded or saved.
    const std::string& SaveStr() const { return _saveStr; }
    engine::World& GetWorld() const { return _world; }

    /// Applies a saved "Currencies" text: well-formed entries set their
    /// currency's balance, malformed ones are skipped, unnamed currencies keep theirs.
    void LoadSaveFromString(std::string_view laodedSaveStr);
    /// Writes "Currencies" when its text changed.
    void SaveString();
    /// The text of the present balances.
    std::string BuildSaveString() const;

private:
    engine::World& _world;
    std::vector<std::unique_ptr<CurrencySO>> _currencies;
    std::string _saveStr;
    bool _initialLoadComplete = false;
};

}  // namespace game
