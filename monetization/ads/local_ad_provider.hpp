#pragma once
// The ad provider of builds without a mediation SDK: an interstitial or a
// rewarded ad "shows" as a timed overlay (a flag the interface can draw and a
// log line) and then reports closed, a rewarded one first reporting its reward.
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "monetization/ads/ad_provider.hpp"

namespace game {

class LocalAdProvider final : public IAdProvider {
public:
    /// `overlaySeconds` of real time, so an ad that pauses the game still ends.
    explicit LocalAdProvider(double overlaySeconds = kDefaultOverlaySeconds);
    ~LocalAdProvider() override;

    static constexpr double kDefaultOverlaySeconds = 2.0;

    void Initialize(engine::Component& host) override;
    bool IsInitialized() const override { return _initialized; }
    void ShowBanner(BannerPosition position) override;
    void HideBanner() override;
    bool IsBannerVisible() const override { return _bannerVisible; }
    bool IsInterstitialReady() const override { return _initialized && !_overlayVisible; }
    void ShowInterstitial() override;
    bool IsRewardedReady() const override { return _initialized && !_overlayVisible; }
    void ShowRewarded() override;

    /// While true the interface draws the full-screen ad overlay.
    bool OverlayVisible() const { return _overlayVisible; }
    AdFormat OverlayFormat() const { return _overlayFormat; }
    BannerPosition BannerAt() const { return _bannerPosition; }

private:
    void Present(AdFormat format);
    engine::Routine RunOverlay(AdFormat format);

    engine::Handle<engine::Component> _host;
    engine::RoutineHandle _overlay;
    double _overlaySeconds;
    bool _initialized = false;
    bool _bannerVisible = false;
    BannerPosition _bannerPosition = BannerPosition::TopCenter;
    bool _overlayVisible = false;
    AdFormat _overlayFormat = AdFormat::Interstitial;
};

}  // namespace game
