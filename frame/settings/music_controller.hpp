#pragma once
// Background music with an on/off switch ("MusicEnabled") and a playback
// position ("MusicTime") kept across scene changes and runs.
#include <string_view>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/core/scene.hpp"
#include "engine/event/event.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class MusicController final : public engine::Component {
public:
    static constexpr std::string_view PrefKeyEnabled = "MusicEnabled";
    static constexpr std::string_view PrefKeyTime = "MusicTime";
    static constexpr std::string_view AnimParam = "MusicOn";

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    /// Bound to the music button.
    void ToggleMusic();
    void ApplyMusicState();
    /// Stores the source's position (and saves the store) when a clip is set.
    void SavePlaybackPosition();

    bool MusicEnabled() const { return musicEnabled; }

    static void Describe(engine::TypeBuilder<MusicController>& t) {
        t.Field("musicSource", &MusicController::musicSource);
        t.Field("musicAnimator", &MusicController::musicAnimator);
    }

    engine::Handle<engine::AudioSource> musicSource;
    /// The music button's look; optional.
    engine::Handle<engine::Animator> musicAnimator;

private:
    void OnActiveSceneChanged(engine::Scene from, engine::Scene to);

    bool musicEnabled = true;
    /// Seconds.
    float savedTime = 0.f;
    engine::Subscription _sceneChanged;
};

}  // namespace game
