#pragma once
#include "engine/core/component.hpp"

namespace game {

/// Scene marker without behaviour.
class SelectMapTrigger final : public engine::Component {};

}  // namespace game
