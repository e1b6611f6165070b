#pragma once

namespace game {
/// Registers the additive-scene controller, the gameplay marks and the scene markers by name. Idempotent.
void RegisterSceneFlowComponents();
}  // namespace game
