#include "frame/game_components.hpp"

namespace game {
void RegisterGameComponents() {
    RegisterFrameComponents();
    RegisterMonetizationComponents();
}
}  // namespace game
