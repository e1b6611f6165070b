/*
 * Keeps one ad facade per world and routes rewarded ads through the provider it makes in Awake. A
 * request stores its reward type and optional action, then asks the provider to show; the
 * provider's rewarded event comes back to RewardUser, which raises the shared event and runs the
 * stored action for custom rewards.
 */
#include "monetization/ads_manager.hpp"

#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<AdsManager>> gInstance;
}

AdsManager* AdsManager::Instance() {
    AdsManager* live = gInstance->Get();
    // Another world's facade is not this run's (tests keep several worlds alive).
    return live && &live->GetWorld() == engine::World::Current() ? live : nullptr;
}

engine::Event<>& AdsManager::OnRewardUser() {
    static engine::Event<> event;
    static const bool registered = [] {
        engine::Statics::Register([] { event.Clear(); });
        return true;
    }();
    (void)registered;
    return event;
}

void AdsManager::Awake() {
    AdsManager* current = gInstance->Get();
    // A facade from another world is no duplicate, so this one takes its place. Within one world
    // the first stays, and a later one destroys its own game object before making a provider.
    if (current && &current->GetWorld() != &GetWorld()) current = nullptr;
    if (current && current != this) {
        GetWorld().Destroy(&GetGameObject());
        return;
    }
    *gInstance = this;
    GetWorld().DontDestroyOnLoad(GetGameObject());
    // A repeated Awake keeps the existing provider, which also avoids subscribing RewardUser twice
    // and granting double.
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
    _lastRVTime = GetWorld().Time().unscaledTime;
    // Must be set before ShowReward, because a provider may raise rewarded inside the show call.
    _activeRewardType = adType;
    ShowReward();
}

void AdsManager::ShowRewardedAd(RewardType adType, std::function<void()> customAction) {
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
    // Cleared before the call, so an action that itself requests another ad with a new action does
    // not have that one wiped afterwards.
    _onRewardGrant = nullptr;
    grant();
}

}  // namespace game
