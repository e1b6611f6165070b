#include "frame/settings/volume_settings.hpp"

#include <fmt/format.h>

#include "engine/audio/audio_listener.hpp"
#include "engine/core/world.hpp"
#include "frame/settings/global_volume_manager.hpp"

namespace game {

void VolumeSettings::Awake() { Silence(); }

void VolumeSettings::Start() {
    Silence();
    StartCoroutine(LoadAfterStartUp());
}

void VolumeSettings::Silence() {
    // Quiet until the stored volume is applied; while muted the listener is silent already
    // and the arbiter keeps the volume to restore.
    if (!GlobalVolumeManager::IsMutedAnyType()) engine::AudioListener::SetVolume(GetWorld(), 0.f);
}

engine::Routine VolumeSettings::LoadAfterStartUp() {
    co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (prefs.GetInt(kFirstLoadKey) != 0 && prefs.HasKey(kVolumeKey)) {
        const float volume = prefs.GetFloat(kVolumeKey);
        if (engine::Slider* slider = volumeSlider.Get()) slider->SetValueWithoutNotify(volume);
        GlobalVolumeManager::SetNewVolume(volume);
        ShowLabel(fmt::format("{:.2f}", volume));
    } else {
        // First start, or a store from before the default was kept: the default is stored
        // too, so the next start is not silent.
        if (engine::Slider* slider = volumeSlider.Get()) slider->SetValueWithoutNotify(kDefaultVolume);
        GlobalVolumeManager::SetNewVolume(kDefaultVolume);
        prefs.SetFloat(kVolumeKey, kDefaultVolume);
        prefs.SetInt(kFirstLoadKey, 1);
        ShowLabel(fmt::format("{}", kDefaultVolume));
    }
}

void VolumeSettings::SetVolume() {
    engine::Slider* slider = volumeSlider.Get();
    if (!slider) return;
    const float volume = slider->Value();
    GetWorld().Prefs().SetFloat(kVolumeKey, volume);
    GlobalVolumeManager::SetNewVolume(volume);
    ShowLabel(fmt::format("{:.2f}", volume));
}

void VolumeSettings::ShowLabel(std::string text) {
    if (engine::TextGraphic* label = VolumeText.Get()) label->SetText(std::move(text));
}

}  // namespace game
