/*
 * Relays a button or scene event to the ad facade, doing nothing when none is returned, and keeps
 * the most recently awakened AdsController for Instance().
 */
#include "monetization/ads/interstitial_show.hpp"

#include "engine/base/statics.hpp"
#include "monetization/ads/adwell_ads.hpp"

namespace game {
namespace {
engine::ResettableStatic<engine::Handle<AdsController>> gController;
}

void Interstitial_Show::ShowInterstitisl() {
    if (AdwellAds* ads = AdwellAds::Instance()) ads->ShowInterstitial();
}

AdsController* AdsController::Instance() { return gController->Get(); }

void AdsController::Awake() { *gController = this; }

}  // namespace game
