#pragma once

namespace game {
/// Registers the bases' components (the delayed-call runner, the per-world run state) by name. Idempotent.
void RegisterBasesComponents();
}  // namespace game
