#pragma once

namespace game {
/// Registers the graphics-quality components (and the methods their buttons bind to) by name. Idempotent.
void RegisterQualityComponents();
}  // namespace game
