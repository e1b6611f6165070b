#include "frame/settings/settings_components.hpp"

#include <string>

#include "engine/core/component_types.hpp"
#include "engine/core/message_registry.hpp"
#include "frame/settings/button_sound.hpp"
#include "frame/settings/quality/camera_quality_settings.hpp"
#include "frame/settings/cursor_lock_toggle.hpp"
#include "frame/settings/cursor_locker_listener.hpp"
#include "frame/settings/quality/disable_on_quality_level.hpp"
#include "frame/localization/do_not_translate.hpp"
#include "frame/localization/font_adapter.hpp"
#include "frame/settings/global_volume_manager.hpp"
#include "frame/localization/image_language.hpp"
#include "frame/localization/language_fonts.hpp"
#include "frame/settings/music_controller.hpp"
#include "frame/localization/name_tag.hpp"
#include "frame/settings/quality/quality_level_changer.hpp"
#include "frame/settings/quality/quality_switch.hpp"
#include "frame/settings/quality/reflection_probe_optimizer.hpp"
#include "frame/settings/rotate_on_cursor_press.hpp"
#include "frame/settings/sensetive_settings.hpp"
#include "frame/settings/setting_stepper.hpp"
#include "frame/settings/setting_toggle.hpp"
#include "frame/settings/quality/start_quality_setter.hpp"
#include "frame/localization/text_language.hpp"
#include "frame/localization/voice_player.hpp"
#include "frame/settings/volume_control.hpp"
#include "frame/settings/volume_settings.hpp"
#include "frame/settings/volume_tgl.hpp"

namespace game {

void RegisterSettingsComponents() {
    using engine::ComponentTypes;
    using engine::MessageRegistry;

    // Localized labels, pictures and voices.
    ComponentTypes::Register<TextLanguage>("TextLanguage");
    ComponentTypes::Register<FontAdapter>("FontAdapter");
    ComponentTypes::Register<LanguageFonts>("LanguageFonts");
    ComponentTypes::Register<ImageLanguage>("ImageLanguage");
    ComponentTypes::Register<NameTag>("NameTag");
    ComponentTypes::Register<DoNotTranslate>("DoNotTranslate");
    ComponentTypes::Register<VoicePlayer>("VoicePlayer");
    MessageRegistry::Register<TextLanguage>("RefreshText", &TextLanguage::RefreshText);
    MessageRegistry::Register<TextLanguage, std::string>("ChangeTextTo", &TextLanguage::ChangeTextTo);
    MessageRegistry::Register<FontAdapter>("RefreshText", &FontAdapter::RefreshText);
    MessageRegistry::Register<ImageLanguage>("RefreshImage", &ImageLanguage::RefreshImage);
    MessageRegistry::Register<ImageLanguage, std::string>("ChangeImageTo", &ImageLanguage::ChangeImageTo);
    MessageRegistry::Register<VoicePlayer, float>("Play", static_cast<void (VoicePlayer::*)(float)>(&VoicePlayer::Play));
    MessageRegistry::Register<VoicePlayer>("Stop", &VoicePlayer::Stop);

    // Settings and sound.
    ComponentTypes::Register<SettingToggle>("SettingToggle");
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
    MessageRegistry::Register<SettingToggle>("ProceedNewValue", &SettingToggle::ProceedNewValue);
    MessageRegistry::Register<SettingToggle, bool>("UpdateFromOutside", &SettingToggle::UpdateFromOutside);
    MessageRegistry::Register<CursorLockToggle, bool>("SwitchLockState", &CursorLockToggle::SwitchLockState);
    MessageRegistry::Register<CursorLockerListener>("OnChange", &CursorLockerListener::OnChange);
    MessageRegistry::Register<VolumeTgl>("SetNewValue", &VolumeTgl::SetNewValue);
    MessageRegistry::Register<VolumeTgl>("LoadState", &VolumeTgl::LoadState);
    MessageRegistry::Register<MusicController>("ToggleMusic", &MusicController::ToggleMusic);
    MessageRegistry::Register<MusicController>("ApplyMusicState", &MusicController::ApplyMusicState);
    MessageRegistry::Register<MusicController>("SavePlaybackPosition", &MusicController::SavePlaybackPosition);
    MessageRegistry::Register<VolumeSettings>("SetVolume", &VolumeSettings::SetVolume);
    MessageRegistry::Register<SensetiveSettings>("SetVolume", &SensetiveSettings::SetVolume);
    MessageRegistry::Register<ButtonSound>("Click", &ButtonSound::Click);

    // Graphics quality.
    ComponentTypes::Register<CameraQualitySettings>("CameraQualitySettings");
    ComponentTypes::Register<DisableOnQualityLevel>("DisableOnQualityLevel");
    ComponentTypes::Register<QualityLevelChanger>("QualityLevelChanger");
    ComponentTypes::Register<StartQualitySetter>("StartQualitySetter");
    ComponentTypes::Register<ReflectionProbeOptimizer>("ReflectionProbeOptimizer");
    ComponentTypes::Register<QualitySwitch>("QualitySwitch");
    MessageRegistry::Register<QualityLevelChanger>("OnClick_Increase", &QualityLevelChanger::OnClick_Increase);
    MessageRegistry::Register<QualityLevelChanger>("OnClick_Decrease", &QualityLevelChanger::OnClick_Decrease);
    MessageRegistry::Register<QualityLevelChanger>("RefreshUI", &QualityLevelChanger::RefreshUI);
    MessageRegistry::Register<QualitySwitch>("OnPointerClick",
                                             static_cast<void (QualitySwitch::*)()>(&QualitySwitch::OnPointerClick));
    MessageRegistry::Register<CameraQualitySettings, int>("ApplyQualitySettings",
                                                          &CameraQualitySettings::ApplyQualitySettings);
    MessageRegistry::Register<DisableOnQualityLevel, int>("ApplyQualitySettings",
                                                          &DisableOnQualityLevel::ApplyQualitySettings);
    MessageRegistry::Register<ReflectionProbeOptimizer>("RerenderProbe", &ReflectionProbeOptimizer::RerenderProbe);
}

}  // namespace game
