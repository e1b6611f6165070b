#pragma once

namespace game {
/// Registers the crosshair, window switcher, toasts, interface widgets, wallet
/// and level components (and their scene-bound messages) by name. Idempotent.
void RegisterHudComponents();
/// The menu and gameplay interface shell and icon capture (called by RegisterHudComponents).
void RegisterShellComponents();
}  // namespace game
