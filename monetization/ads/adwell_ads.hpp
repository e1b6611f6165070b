#pragma once
// The ad facade gameplay code asks for ads: a persistent component that starts
// the mediation provider, keeps a banner up, lets interstitials through only
// after 80 s of accumulated play (counted across runs) and runs the latest
// rewarded-ad request's completion.
#include <functional>
#include <memory>
#include <string_view>

#include "frame/bases/persistent_instance.hpp"
#include "monetization/ads/ad_provider.hpp"

namespace game {

class AdwellAds final : public PersistentInstance<AdwellAds> {
public:
    static constexpr float kInterstitialDelay = 80.f;
    static constexpr std::string_view kPrefsAccumulatedTimeKey = "AdwellAds_AccumulatedPlayTime";
    static constexpr std::string_view kPrefsUnlockedKey = "AdwellAds_InterstitialUnlocked";

    // Instance(): the live facade of the current world (the first one made); null when there is none.

    /// Shows an interstitial once the play-time gate is open; a blocked request
    /// is logged only. Nothing before the facade has started.
    void ShowInterstitial();
    /// `complete` runs once, when the ad of this request is watched to its end;
    /// a later request replaces it. Nothing runs without a started provider.
    void ShowRewarded(std::function<void()> complete);
    void ShowBanner(BannerPosition position);
    void HideBanner();
    /// Makes and starts the mediation provider (once).
    void Init();
    /// Adds the running stretch of play to the accumulated time and stores it.
    void SaveSessionTime();

    /// Seconds of game time played before the running stretch (this and earlier runs).
    float AccumulatedPlayTime() const { return _accumulatedPlayTime; }
    /// Accumulated time plus the running stretch.
    double PlayedSeconds() const;
    bool InterstitialUnlocked() const { return _interstitialUnlocked; }
    /// The mediation provider; null before Init.
    IAdProvider* Manager() const { return _manager.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    double Now() const;
    void OnRewardedCompleted();

    std::unique_ptr<IAdProvider> _manager;
    std::function<void()> _lastAction;
    double _sessionStartTime = 0;
    float _accumulatedPlayTime = 0;
    bool _interstitialUnlocked = false;
    /// The saved state has been read (Start ran); until then pause and quit store nothing.
    bool _loaded = false;
    /// Play is being counted from _sessionStartTime (not paused, not quit).
    bool _stretchOpen = false;
};

}  // namespace game
