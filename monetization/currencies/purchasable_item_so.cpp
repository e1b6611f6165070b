/*
 * Decides whether an item can be had, charges its price and records ownership. BuyWithCurrency
 * spends first and then calls Purchase, which passes a non-consumable on through SetOwnedAndEquip
 * to SetOwned, where the quantity, the event and the save are handled.
 */
#include "monetization/currencies/purchasable_item_so.hpp"

#include "engine/base/log.hpp"
#include "frame/persistence/save_load.hpp"
#include "monetization/analytics/analytics.hpp"
#include "monetization/currencies/currency_so.hpp"

namespace game {

PurchasableItemSO::PurchasableItemSO(const PurchasableItemAsset& asset, CurrencySO* currency)
    : ConsumableSO(asset.name),
      _currency(currency),
      _sprite(asset.Sprite),
      _description(asset.description),
      _itemPreview(asset.ItemPreview),
      _price(asset.Price),
      _adItem(asset.AdItem),
      _consumable(asset.Consumable) {}

bool PurchasableItemSO::CanBePurchased() const {
    // An ad item priced 30 passes here with an empty balance; BuyWithCurrency would still refuse
    // it.
    if (_adItem || _price <= 0) return true;
    return _currency && _currency->CanPurchase(_price);
}

bool PurchasableItemSO::IsPurchased() const {
    if (_price <= 0 && !_adItem) return true;
    return _quantity > 0 && !_consumable;
}

void PurchasableItemSO::Purchase() {
    // Must run before SetOwned lifts the quantity, or a first purchase would go unlogged.
    if (_quantity <= 0) Analytics::LogEvent("purchase_" + Name(), "");
    if (!_consumable) SetOwnedAndEquip();
}

bool PurchasableItemSO::BuyWithCurrency() {
    // The balance itself, not CanBePurchased: an ad item counts as affordable, yet
    // charging its price must not drive the balance below zero.
    if (_price > 0 && !(_currency && _currency->CanPurchase(_price))) {
        engine::LogWarning("Cannot buy {}: price {} of Currency{} is not covered (balance {})", Name(), _price,
                           _currency ? _currency->Name() : std::string("?"), _currency ? _currency->Quantity() : 0);
        return false;
    }
    // Charged before the grant, so a failed Spend hands out nothing.
    if (_price > 0 && !_currency->Spend(_price)) return false;
    Purchase();
    return true;
}

void PurchasableItemSO::SetOwnedAndEquip() { SetOwned(); }

void PurchasableItemSO::SetOwned() {
    if (_quantity <= 0) _quantity = 1;
    // The quantity is already set when listeners run, but the flag is stored after them.
    OnAcquired.Raise();
    SaveLoad::SetInt(OwnedKey(), 1);
}

void PurchasableItemSO::Consume(int /*amount*/) {
    if (!_consumable) SetOwned();
}

}  // namespace game
