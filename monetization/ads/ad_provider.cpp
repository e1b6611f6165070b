/*
 * Turns ad formats and banner positions into text, and makes ad providers through an installed
 * factory or, without one, as a LocalAdProvider.
 */
#include "monetization/ads/ad_provider.hpp"

#include "engine/base/statics.hpp"
#include "monetization/ads/local_ad_provider.hpp"

namespace game {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new enumerator lacks a case.
    return "unknown";
}

const char* ToString(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopCenter: return "top centre";
        case BannerPosition::BottomCenter: return "bottom centre";
        case BannerPosition::TopLeft: return "top left";
        case BannerPosition::TopRight: return "top right";
        case BannerPosition::BottomLeft: return "bottom left";
        case BannerPosition::BottomRight: return "bottom right";
    }
    return "unknown";
}

namespace {
engine::ResettableStatic<AdProviders::Factory> gFactory;
}

void AdProviders::SetFactory(Factory factory) { *gFactory = std::move(factory); }

std::unique_ptr<IAdProvider> AdProviders::Make() {
    // A factory's null result is passed on as it is; AdwellAds::Init and AdsManager::Awake both
    // check for it.
    if (*gFactory) return (*gFactory)();
    return std::make_unique<LocalAdProvider>();
}

}  // namespace game
