#pragma once

namespace engine {
/// Registers WheelCollider by name for scene files (idempotent).
void RegisterVehicleComponents();
}  // namespace engine
