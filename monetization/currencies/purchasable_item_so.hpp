#pragma once
// An item the player buys for a soft currency (or unlocks by ads): owned once
// bought unless it is consumable. Ownership is stored as "P_Item_" + name.
#include <string>

#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"
#include "monetization/currencies/consumable_so.hpp"

namespace game {

class CurrencySO;

/// One entry of content/resources/PurchasableItems.json.
struct PurchasableItemAsset {
    std::string name;
    std::string Sprite;
    bool AdItem = false;
    int Price = 0;
    /// Name of a currency of "CURRENCIES".
    std::string Currency;
    /// Text key of the shop description.
    std::string description;
    bool Consumable = false;
    std::string ItemPreview;
    static void Describe(engine::TypeBuilder<PurchasableItemAsset>& t) {
        t.Field("name", &PurchasableItemAsset::name);
        t.Field("Sprite", &PurchasableItemAsset::Sprite);
        t.Field("AdItem", &PurchasableItemAsset::AdItem);
        t.Field("Price", &PurchasableItemAsset::Price);
        t.Field("Currency", &PurchasableItemAsset::Currency);
        t.Field("description", &PurchasableItemAsset::description);
        t.Field("Consumable", &PurchasableItemAsset::Consumable);
        t.Field("ItemPreview", &PurchasableItemAsset::ItemPreview);
    }
};

class PurchasableItemSO : public ConsumableSO {
public:
    /// `currency` (may be null for a free item) belongs to the currency
    /// collection, which outlives every item.
    PurchasableItemSO(const PurchasableItemAsset& asset, CurrencySO* currency);

    static constexpr std::string_view kOwnedKeyPrefix = "P_Item_";
    std::string OwnedKey() const { return std::string(kOwnedKeyPrefix) + Name(); }

    bool AdItem() const { return _adItem; }
    int Price() const { return _price; }
    CurrencySO* Currency() const { return _currency; }
    bool Consumable() const { return _consumable; }
    const std::string& Sprite() const { return _sprite; }
    const std::string& Description() const { return _description; }
    const std::string& ItemPreview() const { return _itemPreview; }

    /// Whether the item counts as affordable: an ad item always (whatever the
    /// balance), any other item when its currency covers the price (a price of 0
    /// or less always).
    bool CanBePurchased() const;
    /// A free item that is not an ad item counts as purchased; otherwise an
    /// owned item that is not consumable.
    bool IsPurchased() const;
    /// Records the first acquisition and, unless consumable, owns the item.
    void Purchase();
    /// The store card's purchase: charges the price in its currency, then
    /// Purchase(). Refused (false; nothing spent, nothing saved) when the
    /// balance does not cover the price, for ad items too.
    bool BuyWithCurrency();
    virtual void SetOwnedAndEquip();
    /// Owns the item, raises OnAcquired and stores the owned flag.
    void SetOwned() override;
    /// Owns a non-consumable item; `amount` does not matter.
    void Consume(int amount) override;

    /// Raised when the item becomes owned.
    engine::Event<> OnAcquired;

private:
    friend class PurchasableItemCollection;
    /// Owned from the stored flag at start-up; nothing is raised or written.
    void RestoreOwned() { _quantity = 1; }

    CurrencySO* _currency;
    std::string _sprite;
    std::string _description;
    std::string _itemPreview;
    int _price;
    bool _adItem;
    bool _consumable;
};

}  // namespace game
