#pragma once

namespace game {
/// Registers the wallet, the level and their counters (and their scene-bound messages) by name. Idempotent.
void RegisterWalletComponents();
}  // namespace game
