#pragma once
// The world's sound: one mixer, the clips by name, and the frame work that
// keeps voices where their objects are. Each frame after LateUpdate (Render)
// the listener pose and source positions are pushed to the mixer and its
// clock advances by the frame's unscaled time, so sounds go on while the game
// is paused unless AudioListener pause says otherwise.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/world_system.hpp"

namespace engine {

class AudioListener;
class AudioSource;
class World;

class AudioSystem final : public WorldSystem {
public:
    /// Clips load from `clipFolder`/<name>.wav (empty: only clips given to
    /// AddClip). A null backend plays into a NullAudioBackend.
    explicit AudioSystem(std::filesystem::path clipFolder, std::shared_ptr<IAudioBackend> backend = nullptr,
                         AudioFormat format = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& Mixer() { return *_mixer; }
    /// Moves the output to another device (null: a fresh NullAudioBackend);
    /// voices keep playing. The old backend is closed first.
    void SetBackend(std::shared_ptr<IAudioBackend> backend, AudioFormat format = {});
    /// The device being played into.
    const std::shared_ptr<IAudioBackend>& Backend() const;

    /// A clip built in memory (tests, generated sounds), found by its name
    /// before any file; replaces an earlier one of that name.
    void AddClip(std::shared_ptr<const AudioClip> clip);
    /// Added clips, then the clip folder. Null when neither has it (logged once per name).
    std::shared_ptr<const AudioClip> Clip(std::string_view name);

    /// Called from the components' Awake; each is followed until destroyed.
    void Add(AudioSource& source);
    void Add(AudioListener& listener);

    void Render(World& world) override;

private:
    class Relay;

    std::shared_ptr<Relay> _relay;
    std::unique_ptr<AudioMixer> _mixer;
    std::unique_ptr<ClipLibrary> _library;  // null without a folder
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> _clips;
    std::set<std::string, std::less<>> _reportedMissing;
    std::vector<Handle<AudioSource>> _sources;
    std::vector<Handle<AudioListener>> _listeners;
    bool _warnedListeners = false;
};

/// The world's audio system (clips from content/audio/), added the first time anyone asks.
AudioSystem& EnsureAudioSystem(World& world);

}  // namespace engine
