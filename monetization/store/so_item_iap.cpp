/*
 * Keeps the counts of one ad-unlocked item, pays out its grant and refreshes the cards that show
 * it. Consume neither checks nor changes the counts: the caller decides when a grant is due and
 * updates them.
 */
#include "monetization/store/so_item_iap.hpp"

#include <typeinfo>

#include "engine/base/log.hpp"
#include "monetization/analytics/analytics.hpp"
#include "monetization/currencies/consumable_so.hpp"
#include "monetization/store/iap_consumer.hpp"
#include "monetization/store/iap_link.hpp"

namespace game {

void SO_ItemIAP::Reward::Consume() const {
    if (consumable) consumable->Consume(amount);
}

SO_ItemIAP::SO_ItemIAP(const ItemIAPAsset& asset, std::vector<Reward> rewards)
    : _id(asset.IAP_ID),
      _sprite(asset.Sprite),
      _title(asset.Title),
      _rarityColor(asset.RarityColor),
      _rewards(std::move(rewards)),
      _adsRequired(asset.AdsRequired),
      _coinReward(asset.CoinReward),
      _consumable(asset.Consumable),
      _isBenefit(asset.IsBenefit) {}

// After a restart the grant counter is 0, but a restored count of 3 out of 3 still means owned.
bool SO_ItemIAP::IsOwned() const {
    return !_consumable && (_purchaseCounter > 0 || _adsWatched >= _adsRequired);
}

std::string SO_ItemIAP::GetPriceText() const {
    return std::to_string(_adsWatched) + "/" + std::to_string(_adsRequired);
}

void SO_ItemIAP::AddLink(IAPLink& newLink) {
    _links.emplace_back(&newLink);
    if (_isSetFromServer) newLink.UpdateState();
}

void SO_ItemIAP::UpdateLinks() {
    // A card's refresh may register or destroy cards: walk a copy, then prune.
    const std::vector<engine::Handle<IAPLink>> links = _links;
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        if (IAPLink* link = it->Get(); link && !link->IsDestroyPending()) link->UpdateState();
    }
    // Runs on the member list after the walk, so cards destroyed or added during the refresh are
    // seen too.
    std::erase_if(_links, [](const engine::Handle<IAPLink>& h) {
        IAPLink* link = h.Get();
        return !link || link->IsDestroyPending();
    });
}

void SO_ItemIAP::SetNOIAP() {
    // Set before the refresh: a card registered by another card's UpdateState is not in the copied
    // list, and AddLink refreshes it only if this flag is on.
    _isSetFromServer = true;
    UpdateLinks();
}

void SO_ItemIAP::Consume() {
    if (_coinReward > 0) {
        engine::LogInfo("Buy Item ID = {}Coin = {}", _id, _coinReward);
        IAPConsumer::PayCoins(_coinReward);
    }
    for (const Reward& reward : _rewards) reward.Consume();
    Analytics::LogEvent("ad_iap_" + _id, "");
    UpdateLinks();
}

bool SO_ItemIAP::ContainsConsumableSOInRewards(const ConsumableSO& consumableCheck) const {
    for (const Reward& reward : _rewards)
        if (reward.consumable == &consumableCheck) return true;
    return false;
}

bool SO_ItemIAP::ContainsTypeInRewards(std::type_index type) const {
    // typeid of the dereferenced pointer gives the object's actual class; the null test must come
    // first.
    for (const Reward& reward : _rewards)
        if (reward.consumable && std::type_index(typeid(*reward.consumable)) == type) return true;
    return false;
}

}  // namespace game
