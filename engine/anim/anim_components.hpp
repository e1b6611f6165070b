#pragma once

namespace engine {
/// Registers Animator and TransformAnimation by name for scene files (idempotent).
void RegisterAnimComponents();
}  // namespace engine
