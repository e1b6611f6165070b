#pragma once
// The persistent identity of a saved world object. Scene objects carry ids set
// by the scene's authors; objects made at run time get a fresh one.
#include <string>

#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class UniqueID final : public engine::Component {
public:
    std::string id;

    const std::string& ID() const { return id; }
    void SetID(std::string value) { id = std::move(value); }
    /// A new random GUID, 36 characters, lower case, hyphens 8-4-4-4-12.
    void RefreshID();

    static void Describe(engine::TypeBuilder<UniqueID>& t) { t.Field("id", &UniqueID::id); }
};

}  // namespace game
