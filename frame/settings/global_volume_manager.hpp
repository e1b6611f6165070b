#pragma once
// The arbiter of the game's overall sound: silent while any of four
// independent reasons holds (the player's mute, an advertisement, lost focus,
// a pause); when the last one ends the volume the player chose comes back.
// The state belongs to the run: the first manager of a run applies the saved
// player mute, and the next run starts unmuted until its own manager does.
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class GlobalVolumeManager final : public engine::Component {
public:
    /// Preference key present while the player has muted the sound.
    static constexpr std::string_view MUTECODE = "SoundMute";
    /// Heard volume while reduced = chosen volume / this.
    static constexpr float kReduceDivisor = 3.25f;

    struct State {
        bool AdMuted = false;
        bool PauseMuted = false;
        bool FocusMuted = false;
        bool PlayerMuted = false;
        bool ReducedVol = false;
        bool initialCheckDone = false;
        /// Listener volume to put back when the last mute reason ends.
        float volumeWasMute = 0.8f;
        /// The chosen volume while reduced.
        float volumeReducedWas = 0.4f;
    };
    /// This run's state (all clear without a live world).
    static State Current();

    static void MuteSoundPlayer();
    static void UnMuteSoundPlayer();
    static void MuteSoundAd();
    static void UnMuteSoundAd();
    static void MuteSoundFocus();
    static void UnMuteSoundFocus();
    static void MuteSoundPause();
    static void UnMuteSoundPause();
    static bool IsMutedAnyType();

    /// Remembers the listener volume before the first reason begins (a silent listener is not remembered).
    static void SaveMuteVol();
    /// Silence and pause while any reason holds; else the remembered volume and play.
    static void UpdateMuteState();
    /// Once per run: applies the saved player mute.
    static void InitialCheck();
    /// The volume the player chose, 0..1: heard at once, or after the mute when muted.
    static void SetNewVolume(float newVol);
    /// Lowers the heard volume while nothing mutes; UnReduceSound brings the chosen one back.
    static void ReduceSound();
    static void UnReduceSound();

    void Awake() override;

    static void Describe(engine::TypeBuilder<GlobalVolumeManager>&) {}
};

}  // namespace game
