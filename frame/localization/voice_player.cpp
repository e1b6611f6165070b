/*
 * Turns a clip asset into a clip name and restarts an audio source with it. Start and both Play
 * overloads end in PlayClip; the static PlayVoice instead copies a template kept in per-run state
 * and lets the copy's own VoicePlayer play. A missing template, source or clip name leads to
 * silence, not to an error raised here.
 */
#include "frame/localization/voice_player.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_system.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "frame/bases/frame_run_state.hpp"

namespace game {
namespace {

struct VoiceTemplate {
    engine::Handle<engine::GameObject> prefab;
    bool inited = false;
};

}  // namespace

void VoicePlayer::CheckPrefabInit(engine::World& world) {
    VoiceTemplate& run = RunState<VoiceTemplate>(world);
    if (run.inited) return;
    run.inited = true;
    run.prefab = world.GetContent().LoadTemplate(kTemplateName);
}

engine::GameObject* VoicePlayer::SFXPrefab() {
    // Without a world argument the run state comes as a pointer that may be null, hence the check.
    VoiceTemplate* run = RunState<VoiceTemplate>();
    return run ? run->prefab.Get() : nullptr;
}

void VoicePlayer::PlayVoice(engine::World& world, const TranslatableAudioClipSO& clipToPlay, glm::vec3 pos,
                            float volume, float spatial2d3d) {
    CheckPrefabInit(world);
    engine::GameObject* prefab = RunState<VoiceTemplate>(world).prefab.Get();
    if (!prefab) return;
    // glm::quat takes w first, so this is no rotation.
    engine::GameObject* copy = world.Instantiate(*prefab, pos, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!copy) return;
    if (VoicePlayer* player = copy->GetComponent<VoicePlayer>()) player->Play(clipToPlay, volume, spatial2d3d);
    // A clip of 3 seconds delays the Destroy below by 3; without a clip the delay stays 0.
    float seconds = 0.f;
    const std::string clipName = clipToPlay.GetAudioClip();
    if (!clipName.empty())
        if (auto clip = engine::EnsureAudioSystem(world).Clip(clipName)) seconds = clip->Length();
    // Also a copy that cannot play goes, rather than lingering in the scene.
    world.Destroy(copy, seconds);
}

void VoicePlayer::Start() {
    if (!PlayOnStart) return;
    if (auto asset = OwnClipAsset()) PlayClip(*asset, std::nullopt, 0.f);
}

std::shared_ptr<const TranslatableAudioClipSO> VoicePlayer::OwnClipAsset() {
    if (translatableAudioClipSO.empty()) return nullptr;
    return GetWorld().GetContent().Load<TranslatableAudioClipSO>(translatableAudioClipSO);
}

void VoicePlayer::Play(const TranslatableAudioClipSO& clipToPlay, float volume, float spatial2d3d) {
    PlayClip(clipToPlay, volume, spatial2d3d);
}

void VoicePlayer::Play(float volume) {
    if (auto asset = OwnClipAsset()) PlayClip(*asset, volume, 0.f);
}

void VoicePlayer::PlayClip(const TranslatableAudioClipSO& clipToPlay, std::optional<float> volume,
                           float spatial2d3d) {
    const std::string clip = clipToPlay.GetAudioClip();
    // Returns before Stop, so a line already playing goes on when the new asset has no clip.
    if (clip.empty()) return;
    if (!audioSource.Get()) audioSource = GetGameObject().GetComponent<engine::AudioSource>();
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->Stop();
    source->SetSpatialBlend(spatial2d3d);
    source->SetClip(clip);
    if (volume) source->SetVolume(*volume);
    source->Play();
}

// Does no lookup of its own: with audioSource unset and nothing played yet, it does nothing.
void VoicePlayer::Stop() {
    if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}

}  // namespace game
