/*
 * Plays or stops a music source according to a stored switch and resumes it at a stored position.
 * OnEnable reads both preferences before ApplyMusicState uses them; the position is written back
 * on disable, on quitting and when the active scene changes. Between the two, savedTime carries
 * the position: it is read from a source that has a voice and handed back through SetTime.
 */
#include "frame/settings/music_controller.hpp"

#include "engine/core/world.hpp"

namespace game {

void MusicController::OnEnable() {
    _sceneChanged = GetWorld().activeSceneChanged.Subscribe(this, &MusicController::OnActiveSceneChanged);
    engine::PrefStore& prefs = GetWorld().Prefs();
    // A missing key counts as on; a stored value other than 1 counts as off.
    musicEnabled = prefs.GetInt(PrefKeyEnabled, 1) == 1;
    savedTime = prefs.GetFloat(PrefKeyTime, 0.f);
    ApplyMusicState();
}

void MusicController::OnDisable() {
    _sceneChanged.Reset();
    SavePlaybackPosition();
}

void MusicController::OnApplicationQuit() { SavePlaybackPosition(); }

void MusicController::OnActiveSceneChanged(engine::Scene, engine::Scene) { SavePlaybackPosition(); }

// A stopped source reads position 0 (music switched off, or the source went first when
// its scene closed): the position last read from a live voice is the one kept.
void MusicController::ApplyMusicState() {
    engine::AudioSource* source = musicSource.Get();
    if (!source) return;
    if (musicEnabled) {
        source->SetTime(savedTime);
        if (!source->IsPlaying()) source->Play();
    } else {
        if (source->Voice()) savedTime = source->Time();
        source->Stop();
    }
    if (engine::Animator* animator = musicAnimator.Get()) animator->SetBool(AnimParam, musicEnabled);
}

void MusicController::ToggleMusic() {
    musicEnabled = !musicEnabled;
    engine::PrefStore& prefs = GetWorld().Prefs();
    // The switch is stored at once, while the position stays in memory until the next
    // SavePlaybackPosition.
    prefs.SetInt(PrefKeyEnabled, musicEnabled ? 1 : 0);
    prefs.Save();
    ApplyMusicState();
}

void MusicController::SavePlaybackPosition() {
    engine::AudioSource* source = musicSource.Get();
    if (!source || !source->Clip()) return;
    if (source->Voice()) savedTime = source->Time();
    engine::PrefStore& prefs = GetWorld().Prefs();
    prefs.SetFloat(PrefKeyTime, savedTime);
    prefs.Save();
}

}  // namespace game
