#pragma once

namespace game {
/// Registers the crosshair, window switcher, toasts and interface widgets (and their scene-bound messages) by name. Idempotent.
void RegisterInterfaceComponents();
/// The menu and gameplay interface shell and icon capture (called by RegisterInterfaceComponents).
void RegisterShellComponents();
}  // namespace game
