#pragma once

namespace engine {
/// Registers AudioSource and AudioListener by name for scene files (idempotent).
void RegisterAudioComponents();
}  // namespace engine
