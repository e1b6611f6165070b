#pragma once

namespace game {
/// Registers the crosshair, window switcher, toasts and interface widgets (and their scene-bound messages) by name. Idempotent.
void RegisterInterfaceComponents();
}  // namespace game
