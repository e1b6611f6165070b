/*
 * Ties the monetization components to the string names they are registered under, and one
 * SimpleReward method to a message name. It holds no state of its own; a component missing from
 * this list has no name registered here.
 */
#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/game_components.hpp"
#include "monetization/ads/ads_manager.hpp"
#include "monetization/ads/adwell_ads.hpp"
#include "monetization/currencies/currency_leaderboard_manager.hpp"
#include "monetization/store/iap_catalog.hpp"
#include "monetization/ads/interstitial_show.hpp"
#include "monetization/ads/reward_unlock.hpp"
#include "monetization/currencies/simple_reward.hpp"

namespace game {
void RegisterMonetizationComponents() {
    engine::ComponentTypes::Register<AdwellAds>("AdwellAds");
    engine::ComponentTypes::Register<AdsManager>("AdsManager");
    engine::ComponentTypes::Register<Interstitial_Show>("Interstitial_Show");
    engine::ComponentTypes::Register<AdsController>("AdsController");
    engine::ComponentTypes::Register<AdsTimer>("AdsTimer");
    engine::ComponentTypes::Register<RewardUnlock>("RewardUnlock");
    engine::ComponentTypes::Register<IAP_Init>("IAP_Init");
    engine::ComponentTypes::Register<SimpleReward>("SimpleReward");
    // The message name is a plain string that the compiler can't check against the method, so a
    // rename of the method leaves it behind, and a changed string no longer matches senders that
    // use the old one.
    engine::MessageRegistry::Register<SimpleReward>("ComsumeReward", &SimpleReward::ComsumeReward);
    engine::ComponentTypes::Register<CurrencyLeaderboardManager>("CurrencyLeaderboardManager");
}
}  // namespace game
