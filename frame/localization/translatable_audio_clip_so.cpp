/*
 * Resolves a voice clip name for the current language. The first read builds a table keyed by
 * normalized language code and rewrites the stored list to match the language asset; later reads
 * only look up. An empty or missing clip falls back to defaultClip.
 */
#include "frame/localization/translatable_audio_clip_so.hpp"

#include <algorithm>

#include "engine/base/log.hpp"
#include "frame/localization/language_collection.hpp"
#include "frame/localization/language_manager.hpp"

namespace game {

bool TranslatableAudioClipSO::BuildTable() const {
    auto languages = LanguageCollectionSO::Load();
    // Leaves before anything is cleared, so a failed load keeps table and list intact.
    if (!languages) {
        engine::LogError("LanguageCollectionSO not found in Resources.");
        return false;
    }
    audioClipsDict.clear();
    for (const AudioClipEntry& e : audioClipsList)
        audioClipsDict[LanguageCollectionSO::NormalizeCode(e.languageCode)] = e.clip;
    // Adds an empty slot only where the code has none, so clips from the list are kept.
    for (const std::string& code : languages->languagesCodes)
        audioClipsDict.try_emplace(LanguageCollectionSO::NormalizeCode(code));
    // Runs after normalization, so the keys are compared in normalized form.
    std::erase_if(audioClipsDict, [&](const auto& entry) { return !languages->Contains(entry.first); });
    // The stored list follows the table, also on a first read.
    for (const std::string& code : languages->languagesCodes) {
        const std::string normal = LanguageCollectionSO::NormalizeCode(code);
        const bool listed = std::any_of(audioClipsList.begin(), audioClipsList.end(), [&](const AudioClipEntry& e) {
            return LanguageCollectionSO::NormalizeCode(e.languageCode) == normal;
        });
        if (!listed) audioClipsList.push_back({normal, ""});
    }
    std::erase_if(audioClipsList, [&](const AudioClipEntry& e) { return !languages->Contains(e.languageCode); });
    return true;
}

void TranslatableAudioClipSO::EnsureClipsLoaded() const {
    if (clipsLoaded) return;
    // Once per run even when the language asset is missing: from then on the default clip answers.
    BuildTable();
    clipsLoaded = true;
}

void TranslatableAudioClipSO::LoadClips() {
    // Unlike EnsureClipsLoaded, rebuilds even when already loaded, which picks up edits to the
    // list.
    clipsLoaded = true;
    BuildTable();
}

std::string TranslatableAudioClipSO::GetAudioClip() const {
    EnsureClipsLoaded();
    const std::string code = LanguageCollectionSO::NormalizeCode(LanguageManager::GetLanguage());
    if (auto it = audioClipsDict.find(code); it != audioClipsDict.end() && !it->second.empty()) return it->second;
    return defaultClip;
}

void TranslatableAudioClipSO::Play2DClipAtPosition(glm::vec3) const {}

}  // namespace game
