/*
 * Makes the settings and sound components known to the engine by name, so that scene data can
 * create them and bind events to their methods. ComponentTypes takes the types and MessageRegistry
 * the callable methods. It has to run before a scene that uses these names is loaded, as the test
 * fixture does in its SetUp.
 */
#include "frame/settings/settings_components.hpp"

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/settings/button_sound.hpp"
#include "frame/settings/cursor_lock_toggle.hpp"
#include "frame/settings/cursor_locker_listener.hpp"
#include "frame/settings/global_volume_manager.hpp"
#include "frame/settings/music_controller.hpp"
#include "frame/settings/rotate_on_cursor_press.hpp"
#include "frame/settings/sensetive_settings.hpp"
#include "frame/settings/setting_stepper.hpp"
#include "frame/settings/setting_toggle.hpp"
#include "frame/settings/volume_control.hpp"
#include "frame/settings/volume_settings.hpp"
#include "frame/settings/volume_tgl.hpp"

namespace game {

void RegisterSettingsComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;
    // These strings are the "type" values written in scenes, so changing one breaks the scenes
    // that use it, even if the class keeps its name.
    ComponentTypes::Register<SettingToggle>("SettingToggle");
    // SettingStepper and VolumeControl do nothing, but they stay registered because the settings
    // screen and scenes still carry them.
    ComponentTypes::Register<SettingStepper>("SettingStepper");
    ComponentTypes::Register<CursorLockToggle>("CursorLockToggle");
    ComponentTypes::Register<CursorLockerListener>("CursorLockerListener");
    ComponentTypes::Register<RotateOnCursorPress>("RotateOnCursorPress");
    ComponentTypes::Register<VolumeTgl>("VolumeTgl");
    ComponentTypes::Register<GlobalVolumeManager>("GlobalVolumeManager");
    ComponentTypes::Register<MusicController>("MusicController");
    ComponentTypes::Register<VolumeSettings>("VolumeSettings");
    ComponentTypes::Register<SensetiveSettings>("SensetiveSettings");
    ComponentTypes::Register<VolumeControl>("VolumeControl");
    ComponentTypes::Register<ButtonSound>("ButtonSound");
    // An event binding names its method by string, so a method missing from this list can't be
    // bound from a scene.
    MessageRegistry::Register<SettingToggle>("ProceedNewValue", &SettingToggle::ProceedNewValue);
    // The bool in the template list is the argument a dynamic binding passes on, such as a
    // toggle's new state.
    MessageRegistry::Register<SettingToggle, bool>("UpdateFromOutside", &SettingToggle::UpdateFromOutside);
    MessageRegistry::Register<CursorLockToggle, bool>("SwitchLockState", &CursorLockToggle::SwitchLockState);
    MessageRegistry::Register<CursorLockerListener>("OnChange", &CursorLockerListener::OnChange);
    MessageRegistry::Register<VolumeTgl>("SetNewValue", &VolumeTgl::SetNewValue);
    MessageRegistry::Register<VolumeTgl>("LoadState", &VolumeTgl::LoadState);
    MessageRegistry::Register<MusicController>("ToggleMusic", &MusicController::ToggleMusic);
    MessageRegistry::Register<MusicController>("ApplyMusicState", &MusicController::ApplyMusicState);
    MessageRegistry::Register<MusicController>("SavePlaybackPosition", &MusicController::SavePlaybackPosition);
    // Two classes register "SetVolume"; the template type tells them apart, so the binding's
    // target decides which one runs.
    MessageRegistry::Register<VolumeSettings>("SetVolume", &VolumeSettings::SetVolume);
    MessageRegistry::Register<SensetiveSettings>("SetVolume", &SensetiveSettings::SetVolume);
    MessageRegistry::Register<ButtonSound>("Click", &ButtonSound::Click);
}

}  // namespace game
