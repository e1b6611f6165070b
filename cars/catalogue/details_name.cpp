/*
 * Maps part identifiers to display names through a dictionary built once, whose pointers into
 * detailName require that vector to stay unchanged afterwards.
 */
#include "cars/catalogue/details_name.hpp"

#include "engine/base/log.hpp"

namespace game {

const std::map<std::string, const TranslatableString*, std::less<>>& DetailsName::DetailNameDictionary() const {
    if (!_built) {
        _built = true;
        for (const game::DetailName& entry : detailName) {
            // try_emplace leaves an existing entry alone and returns false in second, which
            // reveals the repeat.
            if (!_dictionary.try_emplace(entry.detailName, &entry.name).second) {
                engine::LogWarning("DetailsName: part '{}' is named twice; the first name is kept", entry.detailName);
            }
        }
    }
    return _dictionary;
}

std::string DetailsName::NameOf(std::string_view detailId) const {
    const auto& names = DetailNameDictionary();
    auto it = names.find(detailId);
    if (it == names.end()) return std::string(detailId);
    return it->second->GetString();
}

}  // namespace game
