/*
 * Ties a toggle to the player's mute. After a delay BindLater attaches the listener and LoadState
 * shows the stored state; from then on a flip reaches SetNewValue, which updates the store and the
 * arbiter.
 */
#include "frame/settings/volume_tgl.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"
#include "frame/settings/global_volume_manager.hpp"

namespace game {

void VolumeTgl::Start() { StartCoroutine(BindLater()); }

engine::Routine VolumeTgl::BindLater() {
    co_await engine::WaitForSeconds(kBindDelaySeconds);
    engine::Toggle* toggle = GetGameObject().GetComponent<engine::Toggle>();
    if (!toggle) co_return;
    _myToggle = toggle;
    // The handle yields null once the component is gone, so a late toggle event does nothing.
    engine::Handle<VolumeTgl> self(this);
    toggle->onValueChanged.AddListener([self](bool) {
        if (VolumeTgl* t = self.Get()) t->SetNewValue();
    });
    LoadState();
}

void VolumeTgl::LoadState() {
    if (engine::Toggle* toggle = _myToggle.Get())
        toggle->SetIsOnWithoutNotify(GetWorld().Prefs().HasKey(GlobalVolumeManager::MUTECODE));
}

void VolumeTgl::SetNewValue() {
    engine::Toggle* toggle = _myToggle.Get();
    // Before BindLater has run _myToggle is empty, so a direct call looks the toggle up itself.
    if (!toggle) toggle = GetGameObject().GetComponent<engine::Toggle>();
    if (!toggle) return;
    engine::PrefStore& prefs = GetWorld().Prefs();
    if (toggle->IsOn()) {
        prefs.SetString(GlobalVolumeManager::MUTECODE, "");
        GlobalVolumeManager::MuteSoundPlayer();
    } else {
        prefs.DeleteKey(GlobalVolumeManager::MUTECODE);
        GlobalVolumeManager::UnMuteSoundPlayer();
    }
}

}  // namespace game
