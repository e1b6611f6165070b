#pragma once

namespace engine {
/// Registers the engine's own component types by name (idempotent). The app and the
/// headless fixture call it; each engine module with components adds its types here.
void RegisterEngineComponents();
}  // namespace engine
