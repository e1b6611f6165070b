/*
 * Decides what the audio listener plays from four mute flags and an optional reduction, all kept
 * in the state of the current run. A mute remembers the listener's volume, sets its flag and has
 * UpdateMuteState silence and pause the listener; clearing the last flag puts the remembered
 * volume back. Volume changes and the reduction go through ApplyHeardVolume, which leaves a muted
 * listener alone. Without a live world the calls change nothing.
 */
#include "frame/settings/global_volume_manager.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_listener.hpp"
#include "engine/base/log.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/frame_run_state.hpp"

namespace game {
namespace {

using State = GlobalVolumeManager::State;

bool AnyReason(const State& s) { return s.AdMuted || s.PauseMuted || s.FocusMuted || s.PlayerMuted; }

/// The current run's mute state with its world: the one lookup of these static
/// services, which are called from anywhere. Null when no world is alive.
struct Run {
    // References into the live world, so a Run is meant for use within one call and not for
    // keeping.
    engine::World& world;
    State& s;
};
std::optional<Run> CurrentRun() {
    engine::World* world = engine::World::Current();
    if (!world) return std::nullopt;
    return Run{*world, RunState<State>(*world)};
}

// SaveMuteVol skips its work once a reason holds, so it has to run before the flag is set; the
// other way round the volume would not be remembered. A reason that already holds returns early:
// calls do not nest, and one UnMute ends any number of Mutes.
void Mute(bool State::*reason) {
    State* s = RunState<State>();
    if (!s || s->*reason) return;
    GlobalVolumeManager::SaveMuteVol();
    s->*reason = true;
    GlobalVolumeManager::UpdateMuteState();
}

void UnMute(bool State::*reason) {
    State* s = RunState<State>();
    if (!s || !(s->*reason)) return;
    // Other reasons may still hold. With an advertisement and a pause both muting, ending the
    // advertisement leaves the listener at 0 and paused until the pause ends too.
    s->*reason = false;
    GlobalVolumeManager::UpdateMuteState();
}

/// `heard` becomes what the listener plays now, or after the mute ends.
void ApplyHeardVolume(engine::World& world, State& s, float heard) {
    s.volumeWasMute = heard;
    if (!AnyReason(s)) engine::AudioListener::SetVolume(world, heard);
}

}  // namespace

GlobalVolumeManager::State GlobalVolumeManager::Current() {
    // The caller gets a copy; changing it does not touch the run.
    const State* s = RunState<State>();
    return s ? *s : State{};
}

void GlobalVolumeManager::MuteSoundPlayer() {
    engine::LogInfo("MuteSoundPlayer");
    Mute(&State::PlayerMuted);
}
void GlobalVolumeManager::UnMuteSoundPlayer() {
    engine::LogInfo("UnMuteSoundPlayer");
    UnMute(&State::PlayerMuted);
}
void GlobalVolumeManager::MuteSoundAd() { Mute(&State::AdMuted); }
void GlobalVolumeManager::UnMuteSoundAd() { UnMute(&State::AdMuted); }
void GlobalVolumeManager::MuteSoundFocus() { Mute(&State::FocusMuted); }
void GlobalVolumeManager::UnMuteSoundFocus() { UnMute(&State::FocusMuted); }
void GlobalVolumeManager::MuteSoundPause() { Mute(&State::PauseMuted); }
void GlobalVolumeManager::UnMuteSoundPause() { UnMute(&State::PauseMuted); }

bool GlobalVolumeManager::IsMutedAnyType() {
    const State* s = RunState<State>();
    return s && AnyReason(*s);
}

void GlobalVolumeManager::SaveMuteVol() {
    const std::optional<Run> run = CurrentRun();
    if (!run) return;
    State* s = &run->s;
    engine::World* world = &run->world;
    if (AnyReason(*s)) return;
    const float now = engine::AudioListener::Volume(*world);
    // A mute begun at volume 0 keeps the earlier volumeWasMute, 0.8 in a fresh state. A mute begun
    // under reduction remembers the reduced volume.
    if (now > 0.f) s->volumeWasMute = now;
}

void GlobalVolumeManager::UpdateMuteState() {
    const std::optional<Run> run = CurrentRun();
    if (!run) return;
    State* s = &run->s;
    engine::World* world = &run->world;
    const bool muted = AnyReason(*s);
    engine::AudioListener::SetVolume(*world, muted ? 0.f : s->volumeWasMute);
    engine::AudioListener::SetPause(*world, muted);
}

void GlobalVolumeManager::InitialCheck() {
    const std::optional<Run> run = CurrentRun();
    if (!run) return;
    State* s = &run->s;
    engine::World* world = &run->world;
    if (s->initialCheckDone) return;
    // Set even when no mute is saved, so a later manager in the same run cannot mute again after
    // the player has unmuted. Only the presence of the key counts; its value is not read.
    s->initialCheckDone = true;
    if (world->Prefs().HasKey(MUTECODE)) MuteSoundPlayer();
}

void GlobalVolumeManager::SetNewVolume(float newVol) {
    const std::optional<Run> run = CurrentRun();
    if (!run) return;
    State* s = &run->s;
    engine::World* world = &run->world;
    newVol = std::clamp(newVol, 0.f, 1.f);
    float heard = newVol;
    if (s->ReducedVol) {
        // Under reduction the chosen volume is kept apart from the heard one: 0.65 is stored as
        // chosen and 0.65 / 3.25 = 0.2 is heard.
        s->volumeReducedWas = newVol;
        heard = newVol / kReduceDivisor;
    }
    ApplyHeardVolume(*world, *s, heard);
    engine::LogInfo("SetNewVol:{}", std::lround(engine::AudioListener::Volume(*world) * 100.f));
}

void GlobalVolumeManager::ReduceSound() {
    const std::optional<Run> run = CurrentRun();
    if (!run) return;
    State* s = &run->s;
    engine::World* world = &run->world;
    // A muted listener reads 0, which would be taken for the chosen volume below; a second
    // reduction would divide an already divided one.
    if (s->ReducedVol || AnyReason(*s)) return;
    s->ReducedVol = true;
    s->volumeReducedWas = engine::AudioListener::Volume(*world);
    ApplyHeardVolume(*world, *s, s->volumeReducedWas / kReduceDivisor);
}

void GlobalVolumeManager::UnReduceSound() {
    const std::optional<Run> run = CurrentRun();
    if (!run) return;
    State* s = &run->s;
    engine::World* world = &run->world;
    if (!s->ReducedVol) return;
    s->ReducedVol = false;
    // Ending the reduction during a mute still counts: the mute then ends at the full volume.
    ApplyHeardVolume(*world, *s, s->volumeReducedWas);
}

void GlobalVolumeManager::Awake() { InitialCheck(); }

}  // namespace game
