#pragma once

namespace engine {

/// Registers SceneContext for scene files and hooks scene loading so that each
/// scene's context installs and injects before the scene wakes (idempotent).
void RegisterDiComponents();

}  // namespace engine
