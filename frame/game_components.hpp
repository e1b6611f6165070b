#pragma once

namespace game {
/// Registers every game component type by name for scene and template files (idempotent).
void RegisterGameComponents();

void RegisterFrameComponents();
void RegisterSceneFlowComponents();
void RegisterHudComponents();
void RegisterSettingsComponents();
void RegisterMonetizationComponents();
void RegisterOrdersComponents();
void RegisterPlayerComponents();
void RegisterCarInventoryComponents();
void RegisterCarsComponents();
}  // namespace game
