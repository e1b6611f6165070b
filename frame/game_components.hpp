#pragma once
// Each of frame/'s rooms declares its own registration in its
// <room>_components.hpp; the other game folders declare theirs here.

namespace game {
/// Registers every game component type by name for scene and template files (idempotent).
void RegisterGameComponents();

void RegisterMonetizationComponents();
void RegisterOrdersComponents();
void RegisterPlayerComponents();
void RegisterCarInventoryComponents();
void RegisterCarsComponents();
void RegisterRepairWindowsComponents();
void RegisterDrivingComponents();
}  // namespace game
