#pragma once
// One store item unlocked by watching rewarded ads: every earned ad counts
// one; at the required count the item is granted (coins, rewards, an
// analytics event). A consumable item counts from 0 again after each grant.
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class ConsumableSO;
class IAPLink;

struct IAPRewardAsset {
    /// Name of a currency ("CURRENCIES") or a purchasable item ("PurchasableItems").
    std::string consumable;
    int amount = 1;
    static void Describe(engine::TypeBuilder<IAPRewardAsset>& t) {
        t.Field("consumable", &IAPRewardAsset::consumable);
        t.Field("amount", &IAPRewardAsset::amount);
    }
};

/// One entry of content/resources/SO_IAPCatalog.json.
struct ItemIAPAsset {
    std::string IAP_ID;
    bool Consumable = false;
    int AdsRequired = 3;
    std::string Sprite;
    /// Text key of the title shown on 3D cards.
    std::string Title;
    std::string RarityColor;
    bool IsBenefit = false;
    int CoinReward = 0;
    std::vector<IAPRewardAsset> rewards;
    static void Describe(engine::TypeBuilder<ItemIAPAsset>& t) {
        t.Field("IAP_ID", &ItemIAPAsset::IAP_ID);
        t.Field("Consumable", &ItemIAPAsset::Consumable);
        t.Field("AdsRequired", &ItemIAPAsset::AdsRequired);
        t.Field("Sprite", &ItemIAPAsset::Sprite);
        t.Field("Title", &ItemIAPAsset::Title);
        t.Field("RarityColor", &ItemIAPAsset::RarityColor);
        t.Field("IsBenefit", &ItemIAPAsset::IsBenefit);
        t.Field("CoinReward", &ItemIAPAsset::CoinReward);
        t.Field("rewards", &ItemIAPAsset::rewards);
    }
};

class SO_ItemIAP {
public:
    struct Reward {
        /// Owned by the currency or item collection, which outlive the catalogue.
        ConsumableSO* consumable = nullptr;
        int amount = 1;
        void Consume() const;
    };

    /// `rewards` are already resolved by the catalogue.
    SO_ItemIAP(const ItemIAPAsset& asset, std::vector<Reward> rewards);
    SO_ItemIAP(const SO_ItemIAP&) = delete;
    SO_ItemIAP& operator=(const SO_ItemIAP&) = delete;

    const std::string& IAP_ID() const { return _id; }
    bool Consumable() const { return _consumable; }
    int AdsRequired() const { return _adsRequired; }
    int AdsWatched() const { return _adsWatched; }
    void SetAdsWatched(int count) { _adsWatched = count; }
    /// Grants made in this run.
    int PurchaseCounter() const { return _purchaseCounter; }
    /// Ready: the catalogue has been initialised.
    bool IsSetFromServer() const { return _isSetFromServer; }
    int CoinReward() const { return _coinReward; }
    const std::vector<Reward>& Rewards() const { return _rewards; }
    const std::string& Title() const { return _title; }
    const std::string& Sprite() const { return _sprite; }
    const std::string& RarityColor() const { return _rarityColor; }
    bool IsBenefit() const { return _isBenefit; }

    /// Not consumable, and granted in this run or its count reached.
    bool IsOwned() const;
    /// "watched/required", e.g. "1/3".
    std::string GetPriceText() const;

    /// Registers a card; a ready item refreshes it at once.
    void AddLink(IAPLink& newLink);
    /// Refreshes the live cards and forgets the dead ones.
    void UpdateLinks();
    int LinkCount() const { return static_cast<int>(_links.size()); }
    /// Marks the item ready and refreshes its cards.
    void SetNOIAP();
    /// The grant: coins into the wallet, every reward consumed, the analytics event.
    void Consume();
    void IncreaseAdsWatched() { ++_adsWatched; }
    void IncreasePurchaseCounter() { ++_purchaseCounter; }
    bool ContainsConsumableSOInRewards(const ConsumableSO& consumableCheck) const;
    /// A reward of exactly this class (a subclass does not count).
    bool ContainsTypeInRewards(std::type_index type) const;

private:
    std::string _id;
    std::string _sprite;
    std::string _title;
    std::string _rarityColor;
    std::vector<Reward> _rewards;
    std::vector<engine::Handle<IAPLink>> _links;
    int _adsRequired;
    int _adsWatched = 0;
    int _purchaseCounter = 0;
    int _coinReward;
    bool _consumable;
    bool _isBenefit;
    bool _isSetFromServer = false;
};

}  // namespace game
