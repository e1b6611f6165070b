/*
 * Finds the reward by name through the store catalogue and has it consume the amount; the object's
 * name goes along to identify the caller.
 */
#include "monetization/currencies/simple_reward.hpp"

#include "engine/core/game_object.hpp"
#include "monetization/currencies/consumable_so.hpp"
#include "monetization/store/so_iap_catalog.hpp"

namespace game {

void SimpleReward::ComsumeReward() {
    if (ConsumableSO* consumable = SO_IAPCatalog::FindRewardByName(reward, "SimpleReward on '" + GetGameObject().Name() + "'"))
        consumable->Consume(amount);
}

}  // namespace game
