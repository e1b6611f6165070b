#pragma once
// The paced ad path's rewarded-ad side: a persistent manager that shows
// rewarded ads through its own provider, raises the static reward event and
// runs a custom request's action once the ad is earned. (Automatic
// interstitials, the countdown screen and the ad pause come with the rest of
// the pacing manager.)
#include <functional>
#include <memory>

#include "engine/event/event.hpp"
#include "frame/bases/persistent_instance.hpp"
#include "monetization/ads/ad_provider.hpp"

namespace game {

class AdsManager final : public PersistentInstance<AdsManager> {
public:
    enum class RewardType { RewardedMap = 0, RewardedCar = 1, RewardCustom = 2 };

    // Instance(): the live manager of the current world (the first one made); null when there is none.

    /// Raised for every rewarded ad the provider reports as earned.
    static engine::Event<>& OnRewardUser();

    void ShowRewardedAd(RewardType adType);
    /// `customAction` runs once, when this request's ad is earned (RewardCustom only).
    void ShowRewardedAd(RewardType adType, std::function<void()> customAction);
    void ShowReward();
    /// The provider's report that a rewarded ad was earned.
    void RewardUser();

    RewardType ActiveRewardType() const { return _activeRewardType; }
    /// Real time of the last rewarded-ad request (seconds since start-up).
    double LastRVTime() const { return _lastRVTime; }
    IAdProvider* Provider() const { return _adsProvider.get(); }

    void Awake() override;

private:
    std::unique_ptr<IAdProvider> _adsProvider;
    std::function<void()> _onRewardGrant;
    RewardType _activeRewardType = RewardType::RewardCustom;
    double _lastRVTime = 0;
};

}  // namespace game
