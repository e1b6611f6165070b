#include "frame/game_components.hpp"

namespace game {
void RegisterGameComponents() {
    RegisterFrameComponents();
    RegisterSceneFlowComponents();
    RegisterMonetizationComponents();
}
}  // namespace game
