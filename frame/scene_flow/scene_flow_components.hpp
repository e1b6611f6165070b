#pragma once

namespace game {
/// Registers the additive-scene controller and the language components for scene files (idempotent).
void RegisterSceneFlowComponents();
}  // namespace game
