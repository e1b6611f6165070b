/*
 * Resolves the reward name through the catalogue and lets the result consume the amount; when
 * nothing is found, nothing is consumed.
 */
#include "monetization/simple_reward.hpp"

#include "engine/core/game_object.hpp"
#include "monetization/consumable_so.hpp"
#include "monetization/so_iap_catalog.hpp"

namespace game {

void SimpleReward::ComsumeReward() {
    if (ConsumableSO* consumable = SO_IAPCatalog::FindRewardByName(reward, "SimpleReward on '" + GetGameObject().Name() + "'"))
        consumable->Consume(amount);
}

}  // namespace game
