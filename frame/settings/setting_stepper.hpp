#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Placeholder that the settings screen still carries; it does nothing.
class SettingStepper final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SettingStepper>&) {}
};

}  // namespace game
