#pragma once

namespace game {
/// Registers the crosshair, window switcher, toasts, interface widgets, wallet
/// and level components (and their scene-bound messages) by name. Idempotent.
void RegisterHudComponents();
}  // namespace game
