#pragma once
// The display names of car parts by part identifier ("DetailsName"); cells
// show the identifier itself when the table has no entry.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

struct DetailName {
    /// The part identifier.
    std::string detailName;
    TranslatableString name;

    static void Describe(engine::TypeBuilder<DetailName>& t) {
        t.Field("detailName", &DetailName::detailName);
        t.Field("name", &DetailName::name);
    }
};

class DetailsName {
public:
    static constexpr std::string_view kResourceName = "DetailsName";

    std::vector<game::DetailName> detailName;

    DetailsName() = default;
    DetailsName(const DetailsName& other) : detailName(other.detailName) {}
    DetailsName& operator=(const DetailsName& other) {
        detailName = other.detailName;
        _dictionary.clear();
        _built = false;
        return *this;
    }

    /// Built on first use; identifiers are unique (a repeat is logged and the first kept).
    const std::map<std::string, const TranslatableString*, std::less<>>& DetailNameDictionary() const;
    /// The translated name, or the identifier itself when the table has none.
    std::string NameOf(std::string_view detailId) const;

    static void Describe(engine::TypeBuilder<DetailsName>& t) { t.Field("detailName", &DetailsName::detailName); }

private:
    mutable std::map<std::string, const TranslatableString*, std::less<>> _dictionary;
    mutable bool _built = false;
};

}  // namespace game
