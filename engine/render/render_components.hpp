#pragma once

namespace engine {

/// Registers every render component type by name for scene files, and makes each
/// world that loads a scene file get its render system at once (idempotent).
void RegisterRenderComponents();

}  // namespace engine
