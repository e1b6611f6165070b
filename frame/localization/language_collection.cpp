/*
 * Loads the shipped language list from the current world's content and compares codes in one
 * lower-case form, so asset spelling does not matter.
 */
#include "frame/localization/language_collection.hpp"

#include <algorithm>

#include "engine/core/content.hpp"
#include "engine/core/world.hpp"

namespace game {

void LanguageCollectionSO::NormalizeInPlace(std::string& code) {
    // Changes just A to Z, whatever the C locale: "zh-CN" becomes "zh-cn", and other bytes stay as
    // they are.
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

std::string LanguageCollectionSO::NormalizeCode(std::string_view code) {
    std::string lower(code);
    NormalizeInPlace(lower);
    return lower;
}

bool LanguageCollectionSO::Contains(std::string_view code) const {
    const std::string wanted = NormalizeCode(code);
    return std::any_of(languagesCodes.begin(), languagesCodes.end(),
                       [&](const std::string& c) { return NormalizeCode(c) == wanted; });
}

std::shared_ptr<const LanguageCollectionSO> LanguageCollectionSO::Load() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return world->GetContent().Load<LanguageCollectionSO>(kAssetName);
}

}  // namespace game
