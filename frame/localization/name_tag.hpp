#pragma once
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"
#include "frame/localization/translatable_string.hpp"

namespace game {

/// A translatable name that other components read (GetName resolves it now).
class NameTag final : public engine::Component {
public:
    std::string GetName() const { return Name.GetString(); }

    static void Describe(engine::TypeBuilder<NameTag>& t) { t.Field("Name", &NameTag::Name); }

    TranslatableString Name;
};

}  // namespace game
