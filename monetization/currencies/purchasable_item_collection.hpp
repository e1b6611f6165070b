#pragma once
// Every purchasable item (configuration asset "PurchasableItems"). Items
// stored as owned ("P_Item_" + name = 1) are owned again when the collection
// is loaded.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "monetization/currencies/purchasable_item_so.hpp"

namespace game {

struct PurchasableItemCollectionAsset {
    std::vector<PurchasableItemAsset> Items;
    static void Describe(engine::TypeBuilder<PurchasableItemCollectionAsset>& t) {
        t.Field("Items", &PurchasableItemCollectionAsset::Items);
    }
};

class PurchasableItemCollection {
public:
    static constexpr std::string_view ResourceName = "PurchasableItems";

    /// The items of the current world, loaded on first use; null when the
    /// asset is missing (logged; tried again on the next call).
    static PurchasableItemCollection* Collection();

    /// Prices in an unknown currency are refused (logged): such an item keeps
    /// its price but has no currency, so it cannot be bought.
    explicit PurchasableItemCollection(const PurchasableItemCollectionAsset& asset);
    PurchasableItemCollection(const PurchasableItemCollection&) = delete;
    PurchasableItemCollection& operator=(const PurchasableItemCollection&) = delete;

    const std::vector<std::unique_ptr<PurchasableItemSO>>& Items() const { return _items; }
    PurchasableItemSO* Find(std::string_view name) const;

private:
    std::vector<std::unique_ptr<PurchasableItemSO>> _items;
};

}  // namespace game
