#pragma once
// A configuration asset with one audio clip per language (content/resources/<name>.json):
//   {"defaultClip": "hello_en", "audioClipsList": [{"languageCode": "ru", "clip": "hello_ru"}]}
// Clips are content clip names. The lookup table is built once per run, on first use.
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game {

struct TranslatableAudioClipSO {
    struct AudioClipEntry {
        std::string languageCode;
        /// Empty: none.
        std::string clip;

        static void Describe(engine::TypeBuilder<AudioClipEntry>& t) {
            t.Field("languageCode", &AudioClipEntry::languageCode);
            t.Field("clip", &AudioClipEntry::clip);
        }
    };

    /// Played when the current language has no clip; may be empty.
    std::string defaultClip;
    /// Aligned with the "Languages" asset by the first read, also of a shared asset.
    mutable std::vector<AudioClipEntry> audioClipsList;

    /// The current language's clip, else defaultClip (empty when neither).
    std::string GetAudioClip() const;
    void EnsureClipsLoaded() const;
    /// Builds the table and aligns the stored list with the "Languages" asset: an empty entry
    /// for each language it lacks, none for a language the asset does not list.
    void LoadClips();
    /// Kept for scenes that call it; plays nothing.
    void Play2DClipAtPosition(glm::vec3 position) const;

    bool ClipsLoaded() const { return clipsLoaded; }

    static void Describe(engine::TypeBuilder<TranslatableAudioClipSO>& t) {
        t.Field("defaultClip", &TranslatableAudioClipSO::defaultClip);
        t.Field("audioClipsList", &TranslatableAudioClipSO::audioClipsList);
    }

private:
    /// Builds the table and aligns the stored list; false (logged, both unchanged)
    /// when the language asset is missing.
    bool BuildTable() const;

    // Run-time only; also built on a shared asset read through a const pointer.
    mutable std::map<std::string, std::string, std::less<>> audioClipsDict;
    mutable bool clipsLoaded = false;
};

}  // namespace game
