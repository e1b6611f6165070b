#pragma once
// The seam to an ad-mediation SDK: banners, interstitials and rewarded ads,
// with what the SDK reports back. The game ships a local stand-in; a platform
// front end or a test installs its own through AdProviders.
#include <functional>
#include <memory>
#include <string>

#include "engine/event/event.hpp"

namespace engine {
class Component;
}

namespace game {

enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2 };

enum class BannerPosition { TopCenter = 0, BottomCenter = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };

const char* ToString(AdFormat format);
const char* ToString(BannerPosition position);

/// What the SDK reports; raised on the main thread.
struct AdEvents {
    engine::Event<AdFormat> shown;
    engine::Event<AdFormat> closed;
    /// The ad could not be shown (none loaded, another one on screen...); the text says why.
    engine::Event<AdFormat, const std::string&> failed;
    /// A rewarded ad was watched to its end.
    engine::Event<> rewarded;
};

class IAdProvider {
public:
    virtual ~IAdProvider() = default;

    /// Called once by the owner; timed work runs as routines of `host`, so it
    /// ends with the host. The host owns the provider.
    virtual void Initialize(engine::Component& host) = 0;
    virtual bool IsInitialized() const = 0;

    /// Replaces any banner with one at `position`.
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerVisible() const = 0;

    virtual bool IsInterstitialReady() const = 0;
    /// Reports shown then closed, or failed.
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedReady() const = 0;
    /// Reports shown, rewarded (when watched to the end) and closed, or failed.
    virtual void ShowRewarded() = 0;

    AdEvents& Events() { return _events; }

protected:
    AdEvents _events;
};

/// Makes the provider each ad owner (AdwellAds, AdsManager) initialises.
class AdProviders {
public:
    using Factory = std::function<std::unique_ptr<IAdProvider>()>;
    /// Null restores the local stand-in. Reset between tests.
    static void SetFactory(Factory factory);
    static std::unique_ptr<IAdProvider> Make();
};

}  // namespace game
