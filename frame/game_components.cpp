#include "frame/game_components.hpp"

namespace game {
void RegisterGameComponents() {
    RegisterFrameComponents();
    RegisterSceneFlowComponents();
    RegisterHudComponents();
    RegisterSettingsComponents();
    RegisterMonetizationComponents();
    RegisterOrdersComponents();
    RegisterPlayerComponents();
    RegisterCarInventoryComponents();
    RegisterCarsComponents();
}
}  // namespace game
