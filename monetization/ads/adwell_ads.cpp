#include "monetization/ads/adwell_ads.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/pref_store.hpp"
#include "engine/util/number_format.hpp"

namespace game {
double AdwellAds::Now() const { return GetWorld().Time().time; }

void AdwellAds::Awake() { ClaimInstance(); }

void AdwellAds::Start() {
    if (!IsLiveInstance()) return;
    engine::PrefStore& prefs = GetWorld().Prefs();
    const float stored = prefs.GetFloat(kPrefsAccumulatedTimeKey, 0.f);
    // A damaged value must not open the gate (NaN compares false against the delay).
    _accumulatedPlayTime = std::isfinite(stored) && stored > 0.f ? stored : 0.f;
    _interstitialUnlocked = prefs.GetInt(kPrefsUnlockedKey, 0) == 1;
    _sessionStartTime = Now();
    _stretchOpen = true;
    _loaded = true;
    Init();
    ShowBanner(BannerPosition::TopCenter);
}

void AdwellAds::OnDestroy() {
    if (IsLiveInstance()) HideBanner();
}

void AdwellAds::Init() {
    if (_manager) return;
    _manager = AdProviders::Make();
    if (!_manager) {
        engine::LogError("AdwellAds: no ad provider could be made");
        return;
    }
    _manager->Initialize(*this);
    _manager->Events().rewarded.Add([this] { OnRewardedCompleted(); }, LifeToken());
}

double AdwellAds::PlayedSeconds() const {
    double played = _accumulatedPlayTime;
    if (_stretchOpen) played += std::max(0.0, Now() - _sessionStartTime);
    return played;
}

void AdwellAds::ShowInterstitial() {
    // Before Start the stored play time is not read yet; the gate cannot be judged.
    if (!_manager) return;
    if (!_interstitialUnlocked) {
        const double played = PlayedSeconds();
        if (played < kInterstitialDelay) {
            engine::LogInfo("Interstitial blocked: {}s played, need {}s", engine::FormatFixed(played, 1),
                            kInterstitialDelay);
            return;
        }
        _interstitialUnlocked = true;
        GetWorld().Prefs().SetInt(kPrefsUnlockedKey, 1);
        GetWorld().Prefs().Save();
    }
    _manager->ShowInterstitial();
}

void AdwellAds::ShowRewarded(std::function<void()> complete) {
    if (!_manager) return;
    _lastAction = std::move(complete);
    _manager->ShowRewarded();
}

void AdwellAds::OnRewardedCompleted() {
    // One completion per request: a second reward report must not pay twice.
    std::function<void()> action = std::move(_lastAction);
    _lastAction = nullptr;
    if (action) action();
}

void AdwellAds::ShowBanner(BannerPosition position) {
    HideBanner();
    if (_manager) _manager->ShowBanner(position);
}

void AdwellAds::HideBanner() {
    if (_manager && _manager->IsBannerVisible()) _manager->HideBanner();
}

void AdwellAds::SaveSessionTime() {
    if (!_loaded || _interstitialUnlocked) return;
    if (_stretchOpen) {
        const double now = Now();
        _accumulatedPlayTime += static_cast<float>(std::max(0.0, now - _sessionStartTime));
        // The stretch is counted now; only play after this moment is new.
        _sessionStartTime = now;
    }
    GetWorld().Prefs().SetFloat(kPrefsAccumulatedTimeKey, _accumulatedPlayTime);
    GetWorld().Prefs().Save();
}

void AdwellAds::OnApplicationPause(bool paused) {
    if (!IsLiveInstance() || !_loaded) return;
    if (paused) {
        SaveSessionTime();
        _stretchOpen = false;
    } else if (!_stretchOpen) {
        // A resume without a pause before it keeps the running stretch.
        _sessionStartTime = Now();
        _stretchOpen = true;
    }
}

void AdwellAds::OnApplicationQuit() {
    if (!IsLiveInstance() || !_loaded) return;
    SaveSessionTime();
    _stretchOpen = false;
}

}  // namespace game
