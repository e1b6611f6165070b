#pragma once
// The authored list of languages the game ships ("Languages" in the resources):
// it decides which language entries every text has and which languages the
// player may pick.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"

namespace game {

struct LanguageCollectionSO {
    static constexpr std::string_view kAssetName = "Languages";

    /// Language codes such as "en", "ru", in the order they are offered.
    std::vector<std::string> languagesCodes;

    /// Whether the asset lists `code`, compared as NormalizeCode does.
    bool Contains(std::string_view code) const;
    /// Codes are compared in ASCII lower case everywhere: the manager offers "ru"
    /// for an asset that says "RU", so texts must find "ru" too.
    static std::string NormalizeCode(std::string_view code);
    static void NormalizeInPlace(std::string& code);

    /// The asset of World::Current(); null when no world is alive or the asset is
    /// missing (the content logs why). Callers log their own error on null.
    static std::shared_ptr<const LanguageCollectionSO> Load();

    static void Describe(engine::TypeBuilder<LanguageCollectionSO>& t) {
        t.Field("languagesCodes", &LanguageCollectionSO::languagesCodes);
    }
};

}  // namespace game
