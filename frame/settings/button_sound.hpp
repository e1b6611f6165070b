#pragma once
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// The click sound of a button.
class ButtonSound final : public engine::Component {
public:
    /// Bound to the button: plays `sound` once on `Source`.
    void Click();

    static void Describe(engine::TypeBuilder<ButtonSound>& t) {
        t.Field("Source", &ButtonSound::Source);
        t.Field("sound", &ButtonSound::sound);
    }

    engine::Handle<engine::AudioSource> Source;
    /// Clip name.
    std::string sound;
};

}  // namespace game
