/*
 * Asks for an interstitial if an ads instance exists, then requests the single scene load.
 */
#include "frame/scene_flow/load_menu.hpp"

#include "engine/core/world.hpp"
#include "monetization/ads/adwell_ads.hpp"

namespace game {

void LoadMenu::Load(int scene) {
    if (AdwellAds* ads = AdwellAds::Instance()) ads->ShowInterstitial();
    GetWorld().LoadScene(scene, engine::LoadSceneMode::Single);
}

}  // namespace game
