#pragma once
#include "engine/core/component.hpp"

namespace game {

/// Scene marker without behaviour.
class VectorEventInputProcessor final : public engine::Component {};

}  // namespace game
