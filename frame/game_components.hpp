#pragma once
// Each of frame/'s rooms declares its own registration in its
// <room>_components.hpp; the other game folders declare theirs here.

namespace game {
/// Registers every game component type by name for scene and template files (idempotent).
void RegisterGameComponents();

void RegisterMonetizationComponents();
void RegisterOrdersComponents();
void RegisterTuningComponents();
void RegisterPlayerComponents();
void RegisterCarInventoryComponents();
void RegisterCarWarehouseComponents();
void RegisterRepairBenchComponents();
void RegisterCarsComponents();
void RegisterRepairPointerComponents();
void RegisterRepairWindowsComponents();
void RegisterDrivingComponents();
void RegisterTradeComponents();
}  // namespace game
