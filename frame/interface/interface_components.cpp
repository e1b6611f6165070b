#include "frame/interface/interface_components.hpp"

#include <string>

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/interface/base_view.hpp"
#include "frame/interface/camera_image_converter.hpp"
#include "frame/interface/experience_manager.hpp"
#include "frame/interface/horizontal_pager.hpp"
#include "frame/interface/menu_ui.hpp"
#include "frame/interface/slide_panel_toggle.hpp"
#include "frame/interface/tuning_shop_trigger.hpp"
#include "frame/interface/ui_manager.hpp"
#include "frame/interface/first_launch_intro_ui.hpp"
#include "frame/interface/floating_text.hpp"
#include "frame/interface/floating_text_spawner.hpp"
#include "frame/interface/input_callback.hpp"
#include "frame/interface/input_field_helper.hpp"
#include "frame/interface/keyboard_virtual.hpp"
#include "frame/interface/mobile_keyboard_fix.hpp"
#include "frame/interface/priority_display.hpp"
#include "frame/interface/remote_settings_keyboard.hpp"
#include "frame/interface/ui_btn.hpp"
#include "frame/interface/ui_effect.hpp"
#include "frame/interface/vector_event_input_processor.hpp"
#include "frame/interface/weapon_ui_button.hpp"

namespace game {

void RegisterInterfaceComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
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
    ComponentTypes::Register<VectorEventInputProcessor>("VectorEventInputProcessor");
    ComponentTypes::Register<WeaponUIButton>("WeaponUIButton");

    // Methods that interface buttons in the scenes are bound to.
    MessageRegistry::Register<UIEffect>("ShowSelf", &UIEffect::ShowSelf);
    MessageRegistry::Register<UIEffect, bool>("HideSelf", &UIEffect::HideSelf);
    MessageRegistry::Register<UIEffect>("DestroySelf", &UIEffect::DestroySelf);
    MessageRegistry::Register<UIEffect>("DisableSelf", &UIEffect::DisableSelf);
    MessageRegistry::Register<KeyboardVirtual>("onKeyboardButtonClick", &KeyboardVirtual::onKeyboardButtonClick);
    MessageRegistry::Register<KeyboardVirtual>("onInputFieldClick", &KeyboardVirtual::onInputFieldClick);
    MessageRegistry::Register<KeyboardVirtual>("HideKeyboard", &KeyboardVirtual::HideKeyboard);
    MessageRegistry::Register<KeyboardVirtual>("ChangeLanguage", &KeyboardVirtual::ChangeLanguage);
    MessageRegistry::Register<RemoteSettingsKeyboard, const std::string&>("OnSetNewConfig",
                                                                         &RemoteSettingsKeyboard::OnSetNewConfig);

    RegisterShellComponents();
}

void RegisterShellComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<MenuUI>("MenuUI");
    ComponentTypes::Register<UIManager>("UIManager");
    ComponentTypes::Register<SlidePanelToggle>("SlidePanelToggle");
    ComponentTypes::Register<NoDragScrollRect>("NoDragScrollRect");
    ComponentTypes::Register<HorizontalPager>("HorizontalPager");
    ComponentTypes::Register<ExperienceManager>("ExperienceManager");
    ComponentTypes::Register<TuningShopTrigger>("TuningShopTrigger");
    ComponentTypes::Register<UICoin>("UICoin");
    ComponentTypes::Register<CameraImageConverter>("CameraImageConverter");
    ComponentTypes::Register<SaveObjectIcon>("SaveObjectIcon");

    MessageRegistry::Register<MenuUI>("UpdateMoney", &MenuUI::UpdateMoney);
    MessageRegistry::Register<MenuUI, int>("AddMoney", &MenuUI::AddMoney);
    MessageRegistry::Register<MenuUI>("RewardAddMoney", &MenuUI::RewardAddMoney);
    MessageRegistry::Register<MenuUI>("CloseAllPanel", &MenuUI::CloseAllPanel);
    MessageRegistry::Register<MenuUI>("OpenSettingsPanel", &MenuUI::OpenSettingsPanel);
    MessageRegistry::Register<MenuUI, int>("Loading", &MenuUI::Loading);
    MessageRegistry::Register<MenuUI>("TelegramGroup", &MenuUI::TelegramGroup);

    MessageRegistry::Register<UIManager>("UpdateMoney", &UIManager::UpdateMoney);
    MessageRegistry::Register<UIManager, bool>("OnOffControllStatsPanels", &UIManager::OnOffControllStatsPanels);
    MessageRegistry::Register<UIManager>("OpenInfoPacking", &UIManager::OpenInfoPacking);
    MessageRegistry::Register<UIManager>("OpenDialog", &UIManager::OpenDialog);
    MessageRegistry::Register<UIManager>("CloseDialog", &UIManager::CloseDialog);
    MessageRegistry::Register<UIManager>("Pause", &UIManager::Pause);
    MessageRegistry::Register<UIManager>("Proceed", &UIManager::Proceed);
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
    MessageRegistry::Register<UIManager, int>("SelectPanels", &UIManager::SelectPanels);
    MessageRegistry::Register<UIManager>("OpenQuestPanel", &UIManager::OpenQuestPanel);
    MessageRegistry::Register<UIManager, int>("SceneLoading", &UIManager::SceneLoading);
    MessageRegistry::Register<UIManager, int>("MapLoading", &UIManager::MapLoading);
    MessageRegistry::Register<UIManager>("Restart", &UIManager::Restart);

    MessageRegistry::Register<SlidePanelToggle>("Toggle", &SlidePanelToggle::Toggle);
    MessageRegistry::Register<SlidePanelToggle>("Open", &SlidePanelToggle::Open);
    MessageRegistry::Register<SlidePanelToggle>("Close", &SlidePanelToggle::Close);
    MessageRegistry::Register<HorizontalPager>("Next", &HorizontalPager::Next);
    MessageRegistry::Register<HorizontalPager>("Prev", &HorizontalPager::Prev);
    MessageRegistry::Register<TuningShopTrigger>("OffUI", &TuningShopTrigger::OffUI);
}

}  // namespace game
