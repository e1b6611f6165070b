/*
 * Shows rewarded ads through a provider made in Awake and passes on the reward when the provider
 * reports it. Both ShowRewardedAd forms end in ShowReward; the report comes back through
 * RewardUser.
 */
#include "monetization/ads/ads_manager.hpp"

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/event/static_event.hpp"

namespace game {
engine::Event<>& AdsManager::OnRewardUser() {
    static engine::StaticEvent<> event;
    return event;
}

void AdsManager::Awake() {
    if (!ClaimInstance()) return;
    if (_adsProvider) return;
    _adsProvider = AdProviders::Make();
    if (!_adsProvider) {
        engine::LogError("AdsManager: no ad provider could be made");
        return;
    }
    _adsProvider->Initialize(*this);
    _adsProvider->Events().rewarded.Add([this] { RewardUser(); }, LifeToken());
}

void AdsManager::ShowRewardedAd(RewardType adType) {
    // Set here as well as in ShowReward, so a request made without a provider still updates the
    // time.
    _lastRVTime = GetWorld().Time().unscaledTime;
    _activeRewardType = adType;
    ShowReward();
}

void AdsManager::ShowRewardedAd(RewardType adType, std::function<void()> customAction) {
    // Stored before the ad is asked for, so it is in place even if the report comes during the
    // call.
    _onRewardGrant = std::move(customAction);
    ShowRewardedAd(adType);
}

void AdsManager::ShowReward() {
    if (!_adsProvider) {
        engine::LogWarning("Please add correct AdsProvider");
        return;
    }
    _adsProvider->ShowRewarded();
    _lastRVTime = GetWorld().Time().unscaledTime;
}

void AdsManager::RewardUser() {
    OnRewardUser().Raise();
    if (_activeRewardType != RewardType::RewardCustom || !_onRewardGrant) return;
    // Once per request: a later request without its own action must not
    // re-run this one (it would count an ad for a store item nobody asked for).
    std::function<void()> grant = std::move(_onRewardGrant);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly, and before
    // the call so that the action may start a new request.
    _onRewardGrant = nullptr;
    grant();
}

}  // namespace game
