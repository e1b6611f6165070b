#pragma once
// Marks a scene object whose place, pose and active state the world save keeps.
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

class SaveableItem final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SaveableItem>&) {}
};

}  // namespace game
