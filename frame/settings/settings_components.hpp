#pragma once

namespace game {

/// Registers the localized labels, pictures and voices, the settings and sound
/// widgets and the graphics-quality components by name, with the methods that
/// scene data binds to their buttons, toggles and sliders.
void RegisterSettingsComponents();

}  // namespace game
