#pragma once

namespace game {
/// Registers the time room's components (date-range triggers) by name. Idempotent.
void RegisterTimeComponents();
}  // namespace game
