/*
 * Ties the two audio component classes to string keys in ComponentTypes; scene files depend on
 * these exact strings.
 */
#include "engine/audio/audio_components.hpp"

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component_types.hpp"

namespace engine {

void RegisterAudioComponents() {
    ComponentTypes::Register<AudioSource>("AudioSource");
    ComponentTypes::Register<AudioListener>("AudioListener");
}

}  // namespace engine
