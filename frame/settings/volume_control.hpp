#pragma once
#include "engine/core/component.hpp"
#include "engine/reflect/type_description.hpp"

namespace game {

/// Placeholder that scenes still carry; it does nothing.
class VolumeControl final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VolumeControl>&) {}
};

}  // namespace game
