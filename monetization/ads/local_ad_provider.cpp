/*
 * Simulates ads with state flags and a timed coroutine that runs on the host component. Both
 * full-screen formats go through Present, which either raises failed or starts RunOverlay; that
 * routine later clears the overlay state and raises closed, so they share one overlay. Initialize
 * must come first: until then a banner request is ignored, while a full-screen request is reported
 * as failed.
 */
#include "monetization/ads/local_ad_provider.hpp"

#include "engine/base/log.hpp"

namespace game {

LocalAdProvider::LocalAdProvider(double overlaySeconds) : _overlaySeconds(overlaySeconds) {}

LocalAdProvider::~LocalAdProvider() {
    // The routine resumes into this object, so it must not outlive it. The host is checked because
    // it may be gone first.
    if (engine::Component* host = _host.Get()) host->StopCoroutine(_overlay);
}

void LocalAdProvider::Initialize(engine::Component& host) {
    _host = &host;
    _initialized = true;
}

void LocalAdProvider::ShowBanner(BannerPosition position) {
    if (!_initialized) return;
    _bannerVisible = true;
    _bannerPosition = position;
    engine::LogInfo("[LocalAds] banner shown at {}", ToString(position));
    _events.shown.Raise(AdFormat::Banner);
}

void LocalAdProvider::HideBanner() {
    if (!_bannerVisible) return;
    _bannerVisible = false;
    engine::LogInfo("[LocalAds] banner hidden");
    _events.closed.Raise(AdFormat::Banner);
}

void LocalAdProvider::ShowInterstitial() { Present(AdFormat::Interstitial); }

void LocalAdProvider::ShowRewarded() { Present(AdFormat::Rewarded); }

void LocalAdProvider::Present(AdFormat format) {
    engine::Component* host = _host.Get();
    if (!_initialized || !host) {
        _events.failed.Raise(format, "not initialised");
        return;
    }
    if (_overlayVisible) {
        _events.failed.Raise(format, "another ad is on screen");
        return;
    }
    _overlayVisible = true;
    _overlayFormat = format;
    _overlay = host->StartCoroutine(RunOverlay(format));
    if (!_overlay) {
        // The host is inactive: its routines are refused, so nothing would end the overlay.
        _overlayVisible = false;
        _events.failed.Raise(format, "ad owner is inactive");
        return;
    }
    engine::LogInfo("[LocalAds] {} overlay shown for {}s", ToString(format), _overlaySeconds);
    _events.shown.Raise(format);
}

engine::Routine LocalAdProvider::RunOverlay(AdFormat format) {
    co_await engine::WaitForSecondsRealtime(_overlaySeconds);
    // State is reset before the events go out, so a listener that answers by showing another ad is
    // not refused by the visibility check in Present.
    _overlayVisible = false;
    _overlay = {};
    engine::LogInfo("[LocalAds] {} overlay closed", ToString(format));
    if (format == AdFormat::Rewarded) _events.rewarded.Raise();
    _events.closed.Raise(format);
}

}  // namespace game
