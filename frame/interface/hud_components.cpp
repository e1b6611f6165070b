/*
 * Makes the interface, wallet and level components known to the engine under text names, in two
 * tables: component types, and the methods that a bound button can call. Nothing is created here;
 * the function only fills the registries, so it has to run before anything looks up one of these
 * names.
 */
#include "frame/interface/hud_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/interface/base_view.hpp"
#include "frame/wallet/coins.hpp"
#include "frame/wallet/complete_order_ui.hpp"
#include "frame/interface/first_launch_intro_ui.hpp"
#include "frame/interface/floating_text.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/interface/input_callback.hpp"
#include "frame/interface/input_field_helper.hpp"
#include "frame/interface/keyboard_virtual.hpp"
#include "frame/wallet/level.hpp"
#include "frame/wallet/manager_resource.hpp"
#include "frame/interface/mobile_keyboard_fix.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/interface/remote_settings_keyboard.hpp"
#include "frame/interface/ui_btn.hpp"
#include "frame/wallet/ui_coin_load_stat.hpp"
#include "frame/interface/ui_effect.hpp"
#include "frame/wallet/ui_level_load_stat.hpp"

namespace game {

void RegisterHudComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    // The string, not the class name, is the key, so a renamed class should keep its old string
    // wherever data refers to it. A new component needs its own line here and its header above.
    ComponentTypes::Register<InputCallback>("InputCallback");
    ComponentTypes::Register<BaseView>("BaseView");
    ComponentTypes::Register<PriorityDisplay>("PriorityDisplay");
    ComponentTypes::Register<FloatingText>("FloatingText");
    ComponentTypes::Register<FloatingTextSpawner>("FloatingTextSpawner");
    ComponentTypes::Register<FirstLaunchIntroUI>("FirstLaunchIntroUI");
    ComponentTypes::Register<UIBtn>("UIBtn");
    ComponentTypes::Register<UIEffect>("UIEffect");
    ComponentTypes::Register<InputFieldHelper>("InputFieldHelper");
    ComponentTypes::Register<KeyboardVirtual>("KeyboardVirtual");
    ComponentTypes::Register<MobileKeyboardFix>("MobileKeyboardFix");
    ComponentTypes::Register<RemoteSettingsKeyboard>("RemoteSettingsKeyboard");
    ComponentTypes::Register<Coins>("Coins");
    ComponentTypes::Register<Level>("Level");
    ComponentTypes::Register<CompleteOrderUI>("CompleteOrderUI");
    ComponentTypes::Register<UICoinLoadStat>("UICoinLoadStat");
    ComponentTypes::Register<UILevelLoadStat>("UILevelLoadStat");
    ComponentTypes::Register<ManagerResource>("ManagerResource");

    // Methods that interface buttons in the scenes are bound to.
    MessageRegistry::Register<Coins>("RewardAddMoney", &Coins::RewardAddMoney);
    MessageRegistry::Register<UIEffect>("ShowSelf", &UIEffect::ShowSelf);
    // The extra template argument is the handler's parameter type: HideSelf takes a bool, whereas
    // its neighbours take nothing. It has to agree with the method's signature or the pointer does
    // not convert.
    MessageRegistry::Register<UIEffect, bool>("HideSelf", &UIEffect::HideSelf);
    MessageRegistry::Register<UIEffect>("DestroySelf", &UIEffect::DestroySelf);
    MessageRegistry::Register<UIEffect>("DisableSelf", &UIEffect::DisableSelf);
    // The compiler checks the method pointer but not the text, so a typo or a change of case in a
    // name would show up only at run time.
    MessageRegistry::Register<KeyboardVirtual>("onKeyboardButtonClick", &KeyboardVirtual::onKeyboardButtonClick);
    MessageRegistry::Register<KeyboardVirtual>("onInputFieldClick", &KeyboardVirtual::onInputFieldClick);
    MessageRegistry::Register<KeyboardVirtual>("HideKeyboard", &KeyboardVirtual::HideKeyboard);
    MessageRegistry::Register<KeyboardVirtual>("ChangeLanguage", &KeyboardVirtual::ChangeLanguage);
    MessageRegistry::Register<RemoteSettingsKeyboard, const std::string&>("OnSetNewConfig",
                                                                         &RemoteSettingsKeyboard::OnSetNewConfig);
    MessageRegistry::Register<CompleteOrderUI, bool>("SetActiveBaseTitle", &CompleteOrderUI::SetActiveBaseTitle);
}

}  // namespace game
