/*
 * Forwards world-wide volume and pause to the mixer of the world's audio system, fetched through
 * EnsureAudioSystem on every call, and adds each listener to that system when it awakes.
 */
#include "engine/audio/audio_listener.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"

namespace engine {

void AudioListener::SetVolume(World& world, float volume) { EnsureAudioSystem(world).Mixer().SetListenerVolume(volume); }

float AudioListener::Volume(World& world) { return EnsureAudioSystem(world).Mixer().ListenerVolume(); }

void AudioListener::SetPause(World& world, bool paused) { EnsureAudioSystem(world).Mixer().SetPaused(paused); }

bool AudioListener::IsPaused(World& world) { return EnsureAudioSystem(world).Mixer().Paused(); }

void AudioListener::Awake() { EnsureAudioSystem(GetWorld()).Add(*this); }

}  // namespace engine
