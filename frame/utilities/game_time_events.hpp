#pragma once
#include "engine/core/component.hpp"

namespace game {

/// Scene marker without behaviour; scenes carry it.
class GameTimeEvents final : public engine::Component {};

}  // namespace game
