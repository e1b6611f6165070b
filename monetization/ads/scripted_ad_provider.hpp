#pragma once
// An ad provider that reports exactly what its script says, for tests and
// tools: each show is counted, then answered from the queued outcomes (or
// left open for the caller to report by hand).
#include <deque>

#include "monetization/ads/ad_provider.hpp"

namespace game {

class ScriptedAdProvider final : public IAdProvider {
public:
    enum class Outcome {
        Open,      // shown, nothing more until Report* is called
        Watched,   // shown, rewarded (rewarded ads only), closed
        Skipped,   // shown and closed without a reward
        Fail,      // failed to show
    };

    void Initialize(engine::Component&) override { _initialized = true; }
    bool IsInitialized() const override { return _initialized; }
    void ShowBanner(BannerPosition position) override {
        ++bannerShows;
        _bannerVisible = true;
        bannerPosition = position;
        _events.shown.Raise(AdFormat::Banner);
    }
    void HideBanner() override { _bannerVisible = false; }
    bool IsBannerVisible() const override { return _bannerVisible; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override {
        ++interstitialShows;
        Answer(AdFormat::Interstitial);
    }
    bool IsRewardedReady() const override { return rewardedReady; }
    void ShowRewarded() override {
        ++rewardedShows;
        Answer(AdFormat::Rewarded);
    }

    /// The outcome of the next show of either kind; without one a show stays Open.
    void Script(Outcome outcome) { _script.push_back(outcome); }

    void ReportShown(AdFormat format) { _events.shown.Raise(format); }
    void ReportClosed(AdFormat format) { _events.closed.Raise(format); }
    void ReportFailed(AdFormat format) { _events.failed.Raise(format, "scripted failure"); }
    void ReportRewarded() { _events.rewarded.Raise(); }

    int bannerShows = 0;
    int interstitialShows = 0;
    int rewardedShows = 0;
    bool interstitialReady = true;
    bool rewardedReady = true;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;

private:
    void Answer(AdFormat format) {
        Outcome outcome = Outcome::Open;
        if (!_script.empty()) {
            outcome = _script.front();
            _script.pop_front();
        }
        switch (outcome) {
            case Outcome::Open: ReportShown(format); break;
            case Outcome::Watched:
                ReportShown(format);
                if (format == AdFormat::Rewarded) ReportRewarded();
                ReportClosed(format);
                break;
            case Outcome::Skipped:
                ReportShown(format);
                ReportClosed(format);
                break;
            case Outcome::Fail: ReportFailed(format); break;
        }
    }

    std::deque<Outcome> _script;
    bool _initialized = false;
    bool _bannerVisible = false;
};

}  // namespace game
