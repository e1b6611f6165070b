/*
 * Builds the purchasable items from their asset, ties each to its currency and answers lookups by
 * name. The static Collection() makes the collection on demand and keeps it in the state of the
 * current FrameRunState, so callers get a pointer they don't own. The constructor does the rest in
 * one pass: check the name, resolve the currency, create the item, restore its ownership from the
 * save.
 */
#include "monetization/currencies/purchasable_item_collection.hpp"

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "frame/persistence/save_load.hpp"
#include "monetization/currencies/currency_collection_so.hpp"

namespace game {
namespace {

struct ItemState final : ServiceState {
    std::unique_ptr<PurchasableItemCollection> collection;
};

}  // namespace

PurchasableItemCollection* PurchasableItemCollection::Collection() {
    FrameRunState* services = FrameRunState::Current();
    if (!services) return nullptr;
    // Currencies first: items point at them, and states go in reverse order.
    CurrencyCollectionSO::Collection();
    ItemState& state = services->Get<ItemState>();
    if (!state.collection) {
        std::shared_ptr<const PurchasableItemCollectionAsset> asset =
            services->GetWorld().GetContent().Load<PurchasableItemCollectionAsset>(ResourceName);
        if (!asset) {
            engine::LogError("Failed to load PurchasableItems from Resources/PurchasableItems");
            return nullptr;
        }
        state.collection = std::make_unique<PurchasableItemCollection>(*asset);
    }
    return state.collection.get();
}

PurchasableItemCollection::PurchasableItemCollection(const PurchasableItemCollectionAsset& asset) {
    CurrencyCollectionSO* currencies = CurrencyCollectionSO::Collection();
    for (const PurchasableItemAsset& entry : asset.Items) {
        // Find sees just the items added so far, so of two entries with the same name the first is
        // kept.
        if (entry.name.empty() || Find(entry.name)) {
            engine::LogError("PurchasableItems: item name '{}' is empty or listed twice; skipped", entry.name);
            continue;
        }
        CurrencySO* currency = nullptr;
        // An entry without a currency name is legal and logs nothing; a name that can't be
        // resolved is an error.
        if (!entry.Currency.empty()) {
            currency = currencies ? currencies->Find(entry.Currency) : nullptr;
            if (!currency)
                engine::LogError("PurchasableItems: item '{}' is priced in unknown currency '{}'", entry.name,
                                 entry.Currency);
        }
        auto item = std::make_unique<PurchasableItemSO>(entry, currency);
        // Ownership written at purchase is read back here, once per run.
        if (SaveLoad::GetInt(item->OwnedKey(), 0) == 1) item->RestoreOwned();
        // Items are held by pointer, so one handed out by Find stays put when the vector grows.
        _items.push_back(std::move(item));
    }
}

PurchasableItemSO* PurchasableItemCollection::Find(std::string_view name) const {
    for (const auto& item : _items)
        if (item->Name() == name) return item.get();
    return nullptr;
}

}  // namespace game
