#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Marks a label that the translation tools leave alone.
class DoNotTranslate final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DoNotTranslate>&) {}
};

}  // namespace game
