#include "frame/game_components.hpp"

namespace game {
void RegisterGameComponents() {
    RegisterFrameComponents();
    RegisterSceneFlowComponents();
    RegisterHudComponents();
    RegisterSettingsComponents();
    RegisterMonetizationComponents();
    RegisterDrivingComponents();
}
}  // namespace game
