/*
 * Builds the store catalogue from its asset and answers look-ups by identifier, reward and reward
 * class. LocalIAPCatalog loads the asset on first use and keeps the result with the services of
 * the current run. The constructor checks the entries, turns reward names into objects of the two
 * collections and keeps accepted items in asset order. Items hold plain pointers into those
 * collections, which therefore have to outlive the catalogue.
 */
#include "monetization/store/so_iap_catalog.hpp"

#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/frame_run_state.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/currencies/purchasable_item_collection.hpp"

namespace game {
namespace {

// Kept per FrameRunState, so a new run builds new items whose counts start at 0.
struct CatalogState final : ServiceState {
    std::unique_ptr<SO_IAPCatalog> catalog;
};

// A blank ends an entry of the save text and "==" ends its identifier: "red helmet==2 " would be
// read back as an entry "red" and a count for "helmet".
bool CarriesInSaveText(const std::string& id) {
    return !id.empty() && id.find(' ') == std::string::npos && id.find("==") == std::string::npos;
}

}  // namespace

ConsumableSO* SO_IAPCatalog::FindRewardByName(std::string_view name, std::string_view owner) {
    CurrencyCollectionSO* currencies = CurrencyCollectionSO::Collection();
    PurchasableItemCollection* items = PurchasableItemCollection::Collection();
    ConsumableSO* currency = currencies ? currencies->Find(name) : nullptr;
    ConsumableSO* item = items ? items->Find(name) : nullptr;
    // A name found in both collections is refused, since picking either one could grant the wrong
    // thing.
    if (currency && item) {
        engine::LogError("{}: reward '{}' names both a currency and an item; skipped", owner, name);
        return nullptr;
    }
    if (!currency && !item) engine::LogError("{}: reward '{}' names no currency or item; skipped", owner, name);
    return currency ? currency : item;
}

SO_IAPCatalog* SO_IAPCatalog::LocalIAPCatalog() {
    FrameRunState* services = FrameRunState::Current();
    // Without a current run the result is null and nothing is logged, so callers must check it.
    if (!services) return nullptr;
    // Rewards point into the currency and item collections, so those come first.
    CurrencyCollectionSO::Collection();
    PurchasableItemCollection::Collection();
    CatalogState& state = services->Get<CatalogState>();
    if (!state.catalog) {
        std::shared_ptr<const IAPCatalogAsset> asset =
            services->GetWorld().GetContent().Load<IAPCatalogAsset>(ResourceName);
        if (!asset) {
            engine::LogError("Failed to load SO_IAPCatalog from Resources/SO_IAPCatalog");
            return nullptr;
        }
        state.catalog = std::make_unique<SO_IAPCatalog>(*asset);
    }
    return state.catalog.get();
}

SO_IAPCatalog::SO_IAPCatalog(const IAPCatalogAsset& asset) {
    for (const ItemIAPAsset& entry : asset.iapItems) {
        if (!CarriesInSaveText(entry.IAP_ID)) {
            engine::LogError("SO_IAPCatalog: identifier '{}' is empty or holds a blank or \"==\"; skipped",
                             entry.IAP_ID);
            continue;
        }
        // Searches the items accepted so far, so a refused entry does not reserve its identifier.
        if (GetItemByID(entry.IAP_ID)) {
            engine::LogError("SO_IAPCatalog: identifier '{}' is listed twice; the first one stays", entry.IAP_ID);
            continue;
        }
        // The loaded asset is shared and const, so the correction goes into a copy.
        ItemIAPAsset checked = entry;
        if (checked.AdsRequired < 1) {
            // Zero would grant a consumable item on every request without any ad.
            engine::LogError("SO_IAPCatalog: '{}' requires {} ads; 1 is used", entry.IAP_ID, entry.AdsRequired);
            checked.AdsRequired = 1;
        }
        std::vector<SO_ItemIAP::Reward> rewards;
        for (const IAPRewardAsset& reward : entry.rewards) {
            // A reward that cannot be resolved is left out, but the item stays with its coins and
            // other rewards.
            if (ConsumableSO* consumable = FindRewardByName(reward.consumable, "SO_IAPCatalog item '" + entry.IAP_ID + "'"))
                rewards.push_back({consumable, reward.amount});
        }
        _items.push_back(std::make_unique<SO_ItemIAP>(checked, std::move(rewards)));
    }
}

// The pointer stays valid as long as the catalogue, because the items are held by unique_ptr.
SO_ItemIAP* SO_IAPCatalog::GetItemByID(std::string_view iapID) const {
    for (const auto& item : _items)
        if (item->IAP_ID() == iapID) return item.get();
    return nullptr;
}

// Compares addresses, not names; an item with several matching rewards is listed once.
std::vector<SO_ItemIAP*> SO_IAPCatalog::GetListOfIAPsContainingConsumableSO(const ConsumableSO& consumable) const {
    std::vector<SO_ItemIAP*> list;
    for (const auto& item : _items)
        if (item->ContainsConsumableSOInRewards(consumable)) list.push_back(item.get());
    return list;
}

std::vector<SO_ItemIAP*> SO_IAPCatalog::GetListOfIAPsOfType(std::type_index type) const {
    std::vector<SO_ItemIAP*> list;
    for (const auto& item : _items)
        if (item->ContainsTypeInRewards(type)) list.push_back(item.get());
    return list;
}

}  // namespace game
