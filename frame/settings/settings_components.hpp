#pragma once

namespace game {
/// Registers the settings and sound widgets (and the methods their toggles and sliders bind to) by name. Idempotent.
void RegisterSettingsComponents();
}  // namespace game
