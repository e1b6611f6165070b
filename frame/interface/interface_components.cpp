/*
 * Fills two engine registries by name: component types, which scene text creates by their "type"
 * string, and messages, which let scene buttons call a method. The strings are the contract with
 * the scenes, so a class or method can be renamed in C++ as long as its string stays. A new
 * component needs its type registered here before a scene can name it, and a message as well if a
 * button is to call it.
 */
#include "frame/interface/interface_components.hpp"

#include <string>

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/interface/base_view.hpp"
#include "frame/interface/camera_image_converter.hpp"
#include "frame/interface/experience_manager.hpp"
#include "frame/interface/horizontal_pager.hpp"
#include "frame/interface/slide_panel_toggle.hpp"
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

// The test fixture calls this for each test, so it can run many times in one process. It has no
// guard of its own and relies on Register accepting a repeated name.
void RegisterInterfaceComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    ComponentTypes::Register<InputCallback>("InputCallback");
    // Select raises the static SelectClick, so a button bound to one crosshair reaches the
    // handlers of all subscribed crosshairs.
    MessageRegistry::Register<InputCallback>("Select", &InputCallback::Select);
    ComponentTypes::Register<BaseView>("BaseView");
    // OpenWindows and CloseWindows get no message here: the start window opens from Start, the
    // others through calls in code.
    ComponentTypes::Register<PriorityDisplay>("PriorityDisplay");
    ComponentTypes::Register<FloatingText>("FloatingText");
    ComponentTypes::Register<FloatingTextSpawner>("FloatingTextSpawner");
    ComponentTypes::Register<FirstLaunchIntroUI>("FirstLaunchIntroUI");
    ComponentTypes::Register<UIBtn>("UIBtn");
    ComponentTypes::Register<UIEffect>("UIEffect");
    // Needs no message, because its Start attaches the handlers to the text field on the same
    // object.
    ComponentTypes::Register<InputFieldHelper>("InputFieldHelper");
    ComponentTypes::Register<KeyboardVirtual>("KeyboardVirtual");
    // ShowSKeyboard adds this component by its C++ type, so that path doesn't depend on the name.
    ComponentTypes::Register<MobileKeyboardFix>("MobileKeyboardFix");
    ComponentTypes::Register<RemoteSettingsKeyboard>("RemoteSettingsKeyboard");
    ComponentTypes::Register<VectorEventInputProcessor>("VectorEventInputProcessor");
    ComponentTypes::Register<WeaponUIButton>("WeaponUIButton");

    // Methods that interface buttons in the scenes are bound to.
    MessageRegistry::Register<UIEffect>("ShowSelf", &UIEffect::ShowSelf);
    // The extra template argument is the type of the method's parameter; the messages without one
    // call methods that take none.
    MessageRegistry::Register<UIEffect, bool>("HideSelf", &UIEffect::HideSelf);
    MessageRegistry::Register<UIEffect>("DestroySelf", &UIEffect::DestroySelf);
    MessageRegistry::Register<UIEffect>("DisableSelf", &UIEffect::DisableSelf);
    // All keys share this one message without an argument; the method learns which key was pressed
    // from the current selection. Case switching has no message of its own, as it is reached here
    // through the key named UPPER.
    MessageRegistry::Register<KeyboardVirtual>("onKeyboardButtonClick", &KeyboardVirtual::onKeyboardButtonClick);
    // The method's body is empty, but registering it lets buttons bound to this name find a
    // receiver.
    MessageRegistry::Register<KeyboardVirtual>("onInputFieldClick", &KeyboardVirtual::onInputFieldClick);
    MessageRegistry::Register<KeyboardVirtual>("HideKeyboard", &KeyboardVirtual::HideKeyboard);
    MessageRegistry::Register<KeyboardVirtual>("ChangeLanguage", &KeyboardVirtual::ChangeLanguage);
    // The parameter type is spelled as in the method's signature, reference included.
    MessageRegistry::Register<RemoteSettingsKeyboard, const std::string&>("OnSetNewConfig",
                                                                         &RemoteSettingsKeyboard::OnSetNewConfig);
    ComponentTypes::Register<SlidePanelToggle>("SlidePanelToggle");
    // No header bears this name or that of SaveObjectIcon below; both classes come in through the
    // other headers included above.
    ComponentTypes::Register<NoDragScrollRect>("NoDragScrollRect");
    ComponentTypes::Register<HorizontalPager>("HorizontalPager");
    ComponentTypes::Register<ExperienceManager>("ExperienceManager");
    ComponentTypes::Register<CameraImageConverter>("CameraImageConverter");
    ComponentTypes::Register<SaveObjectIcon>("SaveObjectIcon");
    MessageRegistry::Register<SlidePanelToggle>("Toggle", &SlidePanelToggle::Toggle);
    MessageRegistry::Register<SlidePanelToggle>("Open", &SlidePanelToggle::Open);
    MessageRegistry::Register<SlidePanelToggle>("Close", &SlidePanelToggle::Close);
    MessageRegistry::Register<HorizontalPager>("Next", &HorizontalPager::Next);
    MessageRegistry::Register<HorizontalPager>("Prev", &HorizontalPager::Prev);

}


}  // namespace game
