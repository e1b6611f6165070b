#pragma once

namespace engine {
/// Registers every interface component type by name for scene files (idempotent).
void RegisterUiComponents();
}  // namespace engine
