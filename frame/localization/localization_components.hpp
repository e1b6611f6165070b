#pragma once

namespace game {
/// Registers the language manager and pickers and the localized labels, pictures, fonts and voices (with the methods scene data binds to them) by name. Idempotent.
void RegisterLocalizationComponents();
}  // namespace game
