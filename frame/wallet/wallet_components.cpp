#include "frame/wallet/wallet_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/complete_order_ui.hpp"
#include "frame/wallet/level.hpp"
#include "frame/wallet/manager_resource.hpp"
#include "frame/wallet/ui_coin_load_stat.hpp"
#include "frame/wallet/ui_level_load_stat.hpp"

namespace game {

void RegisterWalletComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<Coins>("Coins");
    ComponentTypes::Register<Level>("Level");
    ComponentTypes::Register<CompleteOrderUI>("CompleteOrderUI");
    ComponentTypes::Register<UICoinLoadStat>("UICoinLoadStat");
    ComponentTypes::Register<UILevelLoadStat>("UILevelLoadStat");
    ComponentTypes::Register<ManagerResource>("ManagerResource");

    // Methods that wallet buttons in the scenes are bound to.
    MessageRegistry::Register<Coins>("RewardAddMoney", &Coins::RewardAddMoney);
    MessageRegistry::Register<CompleteOrderUI, bool>("SetActiveBaseTitle", &CompleteOrderUI::SetActiveBaseTitle);
}

}  // namespace game
