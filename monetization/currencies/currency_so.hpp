#pragma once
// A soft currency: a balance that never goes below zero, mirrored in the
// preference "Currency" + name and saved with every balance in "Currencies".
#include <string>
#include <string_view>
#include <vector>

#include "monetization/currencies/consumable_so.hpp"

namespace game {

class CurrencyCollectionSO;
class SO_ItemIAP;

class CurrencySO final : public ConsumableSO {
public:
    /// Made by its collection, which owns it and outlives it.
    CurrencySO(std::string name, std::string sprite, CurrencyCollectionSO& collection);

    /// Signed amount of the last Add or Spend; 0 after a load or a set.
    int LastChange() const { return _lastChange; }
    const std::string& Sprite() const { return _sprite; }
    /// "Currency" + name.
    std::string PrefsKey() const;

    /// Refused (false, nothing changes) for a negative amount; the balance stops at the int maximum.
    bool Add(int addAmount);
    /// Refused (false; nothing spent, nothing saved) for a negative amount or
    /// one the balance does not cover.
    bool Spend(int spendAmount);
    bool CanPurchase(int price) const;
    /// Spends `price` when the balance covers it.
    bool Purchase(int price);
    /// Adds a positive amount; nothing otherwise.
    void Consume(int amount) override;
    /// A negative balance is refused with its log line.
    void SetNewBalance(int newBalance);
    /// Reads the balance from its preference; a negative stored value is refused.
    void Load();
    /// `newValue` as an integer text.
    void SetFromServer(std::string_view newValue);
    /// Stores the balance and the collection's text.
    void Save();
    /// Asks for the store screen listing the ad-unlocked store items that give
    /// this currency (StoreScreenRequested; logged when no screen answers) and
    /// returns that list (empty when the catalogue has none or is missing).
    std::vector<SO_ItemIAP*> InsufficientQuanity() const;

    /// Raised by InsufficientQuanity with the store items to list; the store screen
    /// answers it by showing itself with those items.
    static engine::Event<const std::vector<SO_ItemIAP*>&>& StoreScreenRequested();

private:
    friend class CurrencyCollectionSO;
    /// The start-up baseline from the preference, before the saved text arrives; no events.
    void LoadQuietly();

    CurrencyCollectionSO& _collection;
    std::string _sprite;
    int _lastChange = 0;
};

}  // namespace game
