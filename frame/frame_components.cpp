#include "engine/core/component_types.hpp"
#include "frame/game_components.hpp"

namespace game {
void RegisterFrameComponents() {}
}  // namespace game
