#pragma once

namespace game {
/// Registers the small shared utilities (billboards, fades, platform switches, debug helpers) by name. Idempotent.
void RegisterUtilitiesComponents();
}  // namespace game
