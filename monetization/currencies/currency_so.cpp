/*
 * Changes a currency's balance and carries accepted changes to storage and listeners. Add and
 * Spend update the fields, then Save writes the preference and asks the collection to write its
 * text, and the event comes last. SetNewBalance, used when loading, writes the preference without
 * that text. A shortage goes out through one event shared by the currencies.
 */
#include "monetization/currencies/currency_so.hpp"

#include <cstdint>
#include <limits>

#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/number_format.hpp"
#include "monetization/currencies/currency_collection_so.hpp"
#include "monetization/store/so_iap_catalog.hpp"

namespace game {

CurrencySO::CurrencySO(std::string name, std::string sprite, CurrencyCollectionSO& collection)
    : ConsumableSO(std::move(name)), _collection(collection), _sprite(std::move(sprite)) {}

std::string CurrencySO::PrefsKey() const { return "Currency" + Name(); }

bool CurrencySO::Add(int addAmount) {
    if (addAmount < 0) {
        engine::LogWarning("Cannot add {} to Currency{}: use Spend to take away", addAmount, Name());
        return false;
    }
    // Summed in 64 bits so the int cannot overflow: 2147483642 + 100 is 2147483742, which is
    // stored as 2147483647.
    const std::int64_t sum = std::int64_t(_quantity) + addAmount;
    _quantity = static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
    _lastChange = addAmount;
    Save();
    OnQuanityChanged.Raise();
    return true;
}

bool CurrencySO::Spend(int spendAmount) {
    if (spendAmount < 0) {
        engine::LogWarning("Cannot spend {} of Currency{}", spendAmount, Name());
        return false;
    }
    if (spendAmount > _quantity) {
        // A negative balance would be saved and then refused at the next load.
        engine::LogWarning("Not enough Currency{} to spend {}: balance {}", Name(), spendAmount, _quantity);
        return false;
    }
    _quantity -= spendAmount;
    _lastChange = -spendAmount;
    // The preference is written before listeners run, so they find it equal to the balance.
    Save();
    OnQuanityChanged.Raise();
    return true;
}

bool CurrencySO::CanPurchase(int price) const { return price >= 0 && _quantity >= price; }

bool CurrencySO::Purchase(int price) {
    // Checked here first so that an unaffordable price is refused without Spend's warning.
    if (!CanPurchase(price)) return false;
    return Spend(price);
}

void CurrencySO::Consume(int amount) {
    if (amount > 0) Add(amount);
}

void CurrencySO::SetNewBalance(int newBalance) {
    if (newBalance < 0) {
        engine::LogWarning("Cannot load Currency{}  from value < 0:{}", Name(), newBalance);
        return;
    }
    _quantity = newBalance;
    _lastChange = 0;
    // The collection's text is left alone: LoadSaveFromString calls this entry by entry, and a
    // save here would write a text mixing new and old balances.
    _collection.GetWorld().Prefs().SetInt(PrefsKey(), newBalance);
    OnQuanityChanged.Raise();
}

void CurrencySO::LoadQuietly() {
    const int stored = _collection.GetWorld().Prefs().GetInt(PrefsKey(), 0);
    // Returning here keeps the balance held so far, which is 0 for a currency just made.
    if (stored < 0) {
        engine::LogWarning("Cannot load Currency{}  from value < 0:{}", Name(), stored);
        return;
    }
    _quantity = stored;
    _lastChange = 0;
}

void CurrencySO::Load() {
    LoadQuietly();
    // The event is raised even when the stored value was refused.
    OnQuanityChanged.Raise();
}

void CurrencySO::SetFromServer(std::string_view newValue) {
    if (std::optional<int> value = engine::ParseInt(newValue)) {
        SetNewBalance(*value);
        return;
    }
    engine::LogWarning("Cannot load: Currency{}  from:{}", Name(), newValue);
}

void CurrencySO::Save() {
    _collection.GetWorld().Prefs().SetInt(PrefsKey(), _quantity);
    _collection.SaveString();
}

std::vector<SO_ItemIAP*> CurrencySO::InsufficientQuanity() const {
    SO_IAPCatalog* catalog = SO_IAPCatalog::LocalIAPCatalog();
    std::vector<SO_ItemIAP*> list;
    if (catalog) list = catalog->GetListOfIAPsContainingConsumableSO(*this);
    // The list is returned either way; with a listener attached, an empty list is raised too.
    if (StoreScreenRequested().Count() == 0) {
        engine::LogWarning("No store screen to show the store items for Currency{}", Name());
        return list;
    }
    StoreScreenRequested().Raise(list);
    return list;
}

engine::Event<const std::vector<SO_ItemIAP*>&>& CurrencySO::StoreScreenRequested() {
    static engine::StaticEvent<const std::vector<SO_ItemIAP*>&> ev;
    return ev;
}

}  // namespace game
