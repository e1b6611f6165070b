/*
 * Runs the sound of a world: sources and listeners are added by handle, and each Render prunes
 * empty handles, picks one listener, pushes poses to the mixer and then advances its clock. The
 * mixer is built on a Relay that forwards to the current device, so SetBackend changes the device
 * beneath a mixer that stays. Clip looks a name up among the added clips first, then in the
 * optional folder library.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace engine {

// Stands between the mixer and the device, so the device can change (the
// window front end arrives after the world) without a new mixer and its voices.
class AudioSystem::Relay final : public IAudioBackend {
public:
    explicit Relay(std::shared_ptr<IAudioBackend> target) : _target(std::move(target)) {}

    bool Open(const AudioFormat& format, AudioPull pull) override {
        // Set before the device answers: it records that output was asked for, so after a device
        // that failed to open, Switch still opens the next one.
        _open = true;
        return _target->Open(format, std::move(pull));
    }
    void Close() override {
        if (_open) _target->Close();
        _open = false;
    }
    void OnPlay(const PlayRecord& record) override { _target->OnPlay(record); }

    void Switch(std::shared_ptr<IAudioBackend> target, AudioFormat format, AudioMixer& mixer) {
        // Must come before _target is replaced, or the call would reach the new device.
        if (_open) _target->Close();
        _target = std::move(target);
        // Output is not wanted at this point, so only the target changes and a later Open goes to
        // the new device.
        if (!_open) return;
        // The mixer outlives this pull: its destructor closes the relay, and so the device, first.
        const bool opened = _target->Open(format, [&mixer, format](float* out, int frames) {
            mixer.Mix(out, frames, format.channels, format.sampleRate);
        });
        if (!opened) LogWarning("audio: output did not open; sound is muted");
    }
    const std::shared_ptr<IAudioBackend>& Target() const { return _target; }

private:
    std::shared_ptr<IAudioBackend> _target;
    bool _open = false;
};

namespace {
template <typename T>
void Prune(std::vector<Handle<T>>& list) {
    // The order of the rest is kept, which matters because Render hears the first active listener
    // in the list.
    std::erase_if(list, [](const Handle<T>& h) { return h.IsNone(); });
}
}  // namespace

// _mixer is given _relay, so _relay must stay declared before it in the class: members are built
// in declaration order.
AudioSystem::AudioSystem(std::filesystem::path clipFolder, std::shared_ptr<IAudioBackend> backend, AudioFormat format)
    : _relay(std::make_shared<Relay>(backend ? std::move(backend) : std::make_shared<NullAudioBackend>())),
      _mixer(std::make_unique<AudioMixer>(_relay, format)) {
    if (!clipFolder.empty()) _library = std::make_unique<ClipLibrary>(std::move(clipFolder));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend, AudioFormat format) {
    _relay->Switch(backend ? std::move(backend) : std::make_shared<NullAudioBackend>(), format, *_mixer);
}

const std::shared_ptr<IAudioBackend>& AudioSystem::Backend() const { return _relay->Target(); }

void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        LogError("audio: AddClip without a clip");
        return;
    }
    // std::move is only a cast here, so clip->name can still be read for the key; the pointer is
    // taken inside the assignment.
    _clips[clip->name] = std::move(clip);
}

std::shared_ptr<const AudioClip> AudioSystem::Clip(std::string_view name) {
    if (auto it = _clips.find(name); it != _clips.end()) return it->second;
    if (_library) return _library->Get(name);  // logs a miss once per name itself
    if (_reportedMissing.emplace(name).second) LogError("audio: no clip '{}' (there is no clip folder)", name);
    return nullptr;
}

void AudioSystem::Add(AudioSource& source) {
    Handle<AudioSource> h(&source);
    if (std::find(_sources.begin(), _sources.end(), h) == _sources.end()) _sources.push_back(h);
}

void AudioSystem::Add(AudioListener& listener) {
    Handle<AudioListener> h(&listener);
    // Listed twice, a single listener would make active 2 in Render and set off the warning about
    // several listeners.
    if (std::find(_listeners.begin(), _listeners.end(), h) == _listeners.end()) _listeners.push_back(h);
}

void AudioSystem::Render(World& world) {
    Prune(_sources);
    Prune(_listeners);

    const AudioListener* hearing = nullptr;
    int active = 0;
    for (const Handle<AudioListener>& h : _listeners) {
        const AudioListener* l = h.Get();
        if (!l || !l->IsActiveAndEnabled()) continue;
        if (!hearing) hearing = l;
        ++active;
    }
    // Warns once per AudioSystem. An active count above 1 also means hearing is set, so the
    // message can dereference it.
    if (active > 1 && !_warnedListeners) {
        _warnedListeners = true;
        LogWarning("There are {} audio listeners active; only the first one ('{}') is heard from", active,
                   hearing->GetGameObject().Name());
    }
    if (hearing) _mixer->SetListenerPose(hearing->GetTransform().Position(), hearing->GetTransform().Forward());

    for (const Handle<AudioSource>& h : _sources) {
        if (AudioSource* s = h.Get(); s && s->IsActiveAndEnabled()) s->FollowObject(*_mixer);
    }
    _mixer->Update(world.Time().unscaledDeltaTime);
}

AudioSystem& EnsureAudioSystem(World& world) {
    if (auto* system = world.GetSystem<AudioSystem>()) return *system;
    const std::filesystem::path& content = world.GetContent().Dir();
    // An empty content path is passed on as it is, so no library is made; joined with "audio" it
    // would name a folder relative to the working directory.
    return world.AddSystem(std::make_unique<AudioSystem>(content.empty() ? content : content / "audio"));
}

}  // namespace engine
