#pragma once
// Plays a voice line in the current language through an audio source: the
// component's own clip asset on scene start, or any clip asset on request.
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_audio_clip_so.hpp"

namespace engine {
class World;
}

namespace game {

class VoicePlayer final : public engine::Component {
public:
    /// The template of one-off voice players (an audio source and a VoicePlayer), content/templates/VoiceFX.json.
    static constexpr std::string_view kTemplateName = "VoiceFX";

    /// Loads the template on the first call of a run; a failed load is not retried in that run.
    static void CheckPrefabInit(engine::World& world);
    /// Null until loaded, or when it is missing.
    static engine::GameObject* SFXPrefab();
    /// A copy of the template at `pos` plays the clip asset's current clip and goes when the clip ends.
    static void PlayVoice(engine::World& world, const TranslatableAudioClipSO& clipToPlay, glm::vec3 pos, float volume,
                          float spatial2d3d);

    void Start() override;
    /// Plays the asset's current-language clip at `volume` (0..1), spatial blend 0 (flat) .. 1 (positioned).
    void Play(const TranslatableAudioClipSO& clipToPlay, float volume, float spatial2d3d);
    /// The own clip asset, flat.
    void Play(float volume);
    void Stop();

    /// The own clip asset (by resource name); null when unset or missing.
    std::shared_ptr<const TranslatableAudioClipSO> OwnClipAsset();

    static void Describe(engine::TypeBuilder<VoicePlayer>& t) {
        t.Field("PlayOnStart", &VoicePlayer::PlayOnStart);
        t.Field("translatableAudioClipSO", &VoicePlayer::translatableAudioClipSO);
        t.Field("audioSource", &VoicePlayer::audioSource);
    }

    bool PlayOnStart = false;
    /// Resource name of the own clip asset.
    std::string translatableAudioClipSO;
    /// Found on the same object on first play when unset.
    engine::Handle<engine::AudioSource> audioSource;

private:
    /// No volume: the source keeps the one the scene gave it.
    void PlayClip(const TranslatableAudioClipSO& clipToPlay, std::optional<float> volume, float spatial2d3d);
};

}  // namespace game
