/*
 * Plays the button's clip, or nothing when source or name is missing.
 */
#include "frame/settings/button_sound.hpp"

namespace game {

void ButtonSound::Click() {
    engine::AudioSource* source = Source.Get();
    if (!source || sound.empty()) return;
    source->PlayOneShot(sound);
}

}  // namespace game
