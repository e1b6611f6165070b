#pragma once

namespace engine {
/// Registers Rigidbody, the colliders, CharacterController and the joints by name
/// for scene files (idempotent).
void RegisterPhysicsComponents();
}  // namespace engine
