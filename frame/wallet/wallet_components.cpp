/*
 * Registers the wallet and interface components under string names, and binds some of their
 * methods to message names that scene buttons can use. RegisterWalletComponents is the way in: it
 * runs the file-local RegisterShellComponents for the menu and gameplay interface, then adds the
 * wallet's own types. Types and messages are registered separately, so a component can be known by
 * name and yet accept no messages.
 */
#include "frame/wallet/wallet_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/menu_ui.hpp"
#include "frame/wallet/tuning_shop_trigger.hpp"
#include "frame/wallet/ui_manager.hpp"
#include "frame/wallet/complete_order_ui.hpp"
#include "frame/wallet/level.hpp"
#include "frame/wallet/manager_resource.hpp"
#include "frame/wallet/ui_coin_load_stat.hpp"
#include "frame/wallet/ui_level_load_stat.hpp"

namespace game {

namespace {
// The menu and gameplay interface shell: its counters follow the wallet.
void RegisterShellComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    // The string does not follow a rename of the C++ class, so change it only together with the
    // data that uses it.
    ComponentTypes::Register<MenuUI>("MenuUI");
    ComponentTypes::Register<UIManager>("UIManager");
    ComponentTypes::Register<TuningShopTrigger>("TuningShopTrigger");
    // Has no behaviour of its own, but still needs an entry to be known by name.
    ComponentTypes::Register<UICoin>("UICoin");

    // A message name is registered together with a type, so names may repeat: UpdateMoney exists
    // for MenuUI and UIManager, RewardAddMoney for MenuUI and Coins.
    MessageRegistry::Register<MenuUI>("UpdateMoney", &MenuUI::UpdateMoney);
    // The second template argument is the type of the message's value and has to agree with the
    // method's parameter: int here, bool for OnOffControllStatsPanels. Methods without parameters
    // leave it out.
    MessageRegistry::Register<MenuUI, int>("AddMoney", &MenuUI::AddMoney);
    MessageRegistry::Register<MenuUI>("RewardAddMoney", &MenuUI::RewardAddMoney);
    MessageRegistry::Register<MenuUI>("CloseAllPanel", &MenuUI::CloseAllPanel);
    MessageRegistry::Register<MenuUI>("OpenSettingsPanel", &MenuUI::OpenSettingsPanel);
    MessageRegistry::Register<MenuUI, int>("Loading", &MenuUI::Loading);
    MessageRegistry::Register<MenuUI>("TelegramGroup", &MenuUI::TelegramGroup);

    // Covers the public actions of the hub. Engine callbacks such as Awake and Update, and the
    // static functions, are not exposed as messages.
    MessageRegistry::Register<UIManager>("UpdateMoney", &UIManager::UpdateMoney);
    MessageRegistry::Register<UIManager, bool>("OnOffControllStatsPanels", &UIManager::OnOffControllStatsPanels);
    MessageRegistry::Register<UIManager>("OpenInfoPacking", &UIManager::OpenInfoPacking);
    MessageRegistry::Register<UIManager>("OpenDialog", &UIManager::OpenDialog);
    MessageRegistry::Register<UIManager>("CloseDialog", &UIManager::CloseDialog);
    MessageRegistry::Register<UIManager>("Pause", &UIManager::Pause);
    MessageRegistry::Register<UIManager>("Proceed", &UIManager::Proceed);
    // The method's body is empty, so this message is accepted and changes nothing.
    MessageRegistry::Register<UIManager>("RewardProceed", &UIManager::RewardProceed);
    MessageRegistry::Register<UIManager>("OpenIphone", &UIManager::OpenIphone);
    MessageRegistry::Register<UIManager>("CloseIphone", &UIManager::CloseIphone);
    MessageRegistry::Register<UIManager>("OpenInventory", &UIManager::OpenInventory);
    MessageRegistry::Register<UIManager>("OpenSettings", &UIManager::OpenSettings);
    MessageRegistry::Register<UIManager>("ClosePanel", &UIManager::ClosePanel);
    MessageRegistry::Register<UIManager>("Dead", &UIManager::Dead);
    MessageRegistry::Register<UIManager>("StartNumeratorWaitClick", &UIManager::StartNumeratorWaitClick);
    MessageRegistry::Register<UIManager>("ChengedIcon", &UIManager::ChengedIcon);
    MessageRegistry::Register<UIManager>("ChengedIconDrop", &UIManager::ChengedIconDrop);
    MessageRegistry::Register<UIManager>("ChengedIconSelect", &UIManager::ChengedIconSelect);
    MessageRegistry::Register<UIManager>("CloseAllAddedPanel", &UIManager::CloseAllAddedPanel);
    MessageRegistry::Register<UIManager>("OnSelectWeapon", &UIManager::OnSelectWeapon);
    MessageRegistry::Register<UIManager>("ShowBotControls", &UIManager::ShowBotControls);
    // The value is a zero-based page index; SelectPanels itself rejects one outside ObgPanels.
    MessageRegistry::Register<UIManager, int>("SelectPanels", &UIManager::SelectPanels);
    MessageRegistry::Register<UIManager>("OpenQuestPanel", &UIManager::OpenQuestPanel);
    // SceneLoading and MapLoading behave alike: both pass the number on to LoadScene in Single
    // mode.
    MessageRegistry::Register<UIManager, int>("SceneLoading", &UIManager::SceneLoading);
    MessageRegistry::Register<UIManager, int>("MapLoading", &UIManager::MapLoading);
    MessageRegistry::Register<UIManager>("Restart", &UIManager::Restart);

    // Makes the player's interface visible again, so a button can restore it while the player
    // still stands in the zone.
    MessageRegistry::Register<TuningShopTrigger>("OffUI", &TuningShopTrigger::OffUI);
}
}  // namespace

void RegisterWalletComponents() {
    RegisterShellComponents();
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<Coins>("Coins");
    ComponentTypes::Register<Level>("Level");
    ComponentTypes::Register<CompleteOrderUI>("CompleteOrderUI");
    // This counter and UILevelLoadStat get no message entries, as they update through event
    // subscriptions made in Awake.
    ComponentTypes::Register<UICoinLoadStat>("UICoinLoadStat");
    ComponentTypes::Register<UILevelLoadStat>("UILevelLoadStat");
    ComponentTypes::Register<ManagerResource>("ManagerResource");

    // Methods that wallet buttons in the scenes are bound to.
    MessageRegistry::Register<Coins>("RewardAddMoney", &Coins::RewardAddMoney);
    MessageRegistry::Register<CompleteOrderUI, bool>("SetActiveBaseTitle", &CompleteOrderUI::SetActiveBaseTitle);
}

}  // namespace game
